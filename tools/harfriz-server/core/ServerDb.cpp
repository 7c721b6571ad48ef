#include "ServerDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <stdexcept>

namespace harfriz::server {

// One prepared statement with bound values; finalised when it goes out of scope.
struct ServerDb::Statement {
    sqlite3* db;
    sqlite3_stmt* st = nullptr;
    int next = 1;

    Statement(sqlite3* d, const char* sql) : db(d) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(st); }
    Statement& Bind(const std::string& s) {
        sqlite3_bind_text(st, next++, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int64_t v) {
        sqlite3_bind_int64(st, next++, v);
        return *this;
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    }
    int64_t Int(int col) const { return sqlite3_column_int64(st, col); }
    std::string Text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
    }
};

namespace {

std::string NewToken() {
    std::random_device rd;  // the kernel's random source
    static const char* hex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 8; ++i) {
        uint32_t v = rd();
        for (int k = 0; k < 8; ++k) t += hex[(v >> (4 * k)) & 0xF];
    }
    return t;
}

int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Clamp32(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ServerDb::ServerDb(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open the database " + file.string() + ": " + msg);
    }
    sqlite3_busy_timeout(db_, 2000);
    Exec("PRAGMA foreign_keys = ON");
    Exec(
        "CREATE TABLE IF NOT EXISTS accounts("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " device_id TEXT NOT NULL,"
        " token TEXT NOT NULL UNIQUE,"
        " nickname TEXT NOT NULL,"
        " public_object TEXT NOT NULL DEFAULT '',"
        " prefrences TEXT NOT NULL DEFAULT '')");
    Exec(
        "CREATE TABLE IF NOT EXISTS scores("
        " board TEXT NOT NULL,"
        " account_id INTEGER NOT NULL REFERENCES accounts(id),"
        " score INTEGER NOT NULL,"
        " meta1 INTEGER NOT NULL,"
        " meta2 INTEGER NOT NULL,"
        " reached INTEGER NOT NULL,"
        " PRIMARY KEY(board, account_id))");
}

ServerDb::~ServerDb() {
    sqlite3_close(db_);
}

void ServerDb::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("database: " + msg);
    }
}

Account ServerDb::Register(const std::string& deviceId, const std::string& nickname) {
    std::lock_guard lock(mu_);
    // Always a new account: handing out a known device's token would let anyone who knows (or
    // guesses) a device id take that account over.
    Account a{0, NewToken(), nickname, ""};
    Statement add(db_, "INSERT INTO accounts(device_id, token, nickname) VALUES(?, ?, ?)");
    add.Bind(deviceId).Bind(a.token).Bind(nickname).Step();
    a.id = sqlite3_last_insert_rowid(db_);
    return a;
}

std::optional<Account> ServerDb::FindByToken(const std::string& token) {
    std::lock_guard lock(mu_);
    Statement find(db_, "SELECT id, token, nickname, public_object FROM accounts WHERE token = ?");
    find.Bind(token);
    if (!find.Step()) return std::nullopt;
    return Account{find.Int(0), find.Text(1), find.Text(2), find.Text(3)};
}

void ServerDb::SetNickname(int64_t account, const std::string& nickname) {
    std::lock_guard lock(mu_);
    Statement(db_, "UPDATE accounts SET nickname = ? WHERE id = ?").Bind(nickname).Bind(account).Step();
}

void ServerDb::SetPublicObject(int64_t account, const std::string& text) {
    std::lock_guard lock(mu_);
    Statement(db_, "UPDATE accounts SET public_object = ? WHERE id = ?").Bind(text).Bind(account).Step();
}

void ServerDb::SetPrefrences(int64_t account, const std::string& text) {
    std::lock_guard lock(mu_);
    Statement(db_, "UPDATE accounts SET prefrences = ? WHERE id = ?").Bind(text).Bind(account).Step();
}

std::string ServerDb::Prefrences(int64_t account) {
    std::lock_guard lock(mu_);
    Statement q(db_, "SELECT prefrences FROM accounts WHERE id = ?");
    q.Bind(account);
    return q.Step() ? q.Text(0) : "";
}

void ServerDb::SetScore(const std::string& board, int64_t account, int score, int meta1, int meta2,
                        ScoreUpdate how) {
    std::lock_guard lock(mu_);
    int64_t total = score;
    {
        Statement q(db_, "SELECT score FROM scores WHERE board = ? AND account_id = ?");
        q.Bind(board).Bind(account);
        if (q.Step() && how == ScoreUpdate::Add) total += q.Int(0);
    }
    Statement(db_,
              "INSERT INTO scores(board, account_id, score, meta1, meta2, reached) VALUES(?, ?, ?, ?, ?, ?) "
              "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, meta1 = excluded.meta1, "
              "meta2 = excluded.meta2, reached = CASE WHEN excluded.score = scores.score THEN scores.reached "
              "ELSE excluded.reached END")
        .Bind(board)
        .Bind(account)
        .Bind(static_cast<int64_t>(Clamp32(total)))
        .Bind(static_cast<int64_t>(meta1))
        .Bind(static_cast<int64_t>(meta2))
        .Bind(NowMicros())
        .Step();
}

void ServerDb::MoveScore(const std::string& from, const std::string& to, int64_t account, int score) {
    std::lock_guard lock(mu_);
    Exec("BEGIN");
    try {
        int64_t have = 0, meta1 = 0, meta2 = 0;
        {
            Statement q(db_, "SELECT score, meta1, meta2 FROM scores WHERE board = ? AND account_id = ?");
            q.Bind(from).Bind(account);
            if (q.Step()) have = q.Int(0), meta1 = q.Int(1), meta2 = q.Int(2);
        }
        int64_t moved = std::clamp<int64_t>(score, 0, std::max<int64_t>(have, 0));
        if (have - moved <= 0)
            Statement(db_, "DELETE FROM scores WHERE board = ? AND account_id = ?")
                .Bind(from)
                .Bind(account)
                .Step();
        else
            Statement(db_, "UPDATE scores SET score = ? WHERE board = ? AND account_id = ?")
                .Bind(have - moved)
                .Bind(from)
                .Bind(account)
                .Step();
        if (moved > 0) {
            int64_t total = moved;
            {
                Statement q(db_, "SELECT score FROM scores WHERE board = ? AND account_id = ?");
                q.Bind(to).Bind(account);
                if (q.Step()) total += q.Int(0);
            }
            Statement(
                db_,
                "INSERT INTO scores(board, account_id, score, meta1, meta2, reached) VALUES(?, ?, ?, ?, ?, ?) "
                "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, reached = excluded.reached")
                .Bind(to)
                .Bind(account)
                .Bind(static_cast<int64_t>(Clamp32(total)))
                .Bind(meta1)
                .Bind(meta2)
                .Bind(NowMicros())
                .Step();
        }
        Exec("COMMIT");
    } catch (...) {
        Exec("ROLLBACK");
        throw;
    }
}

std::vector<BoardEntry> ServerDb::Board(const std::string& board, int64_t account, int limit) {
    std::lock_guard lock(mu_);
    Statement q(
        db_,
        "SELECT s.account_id, s.score, s.meta1, s.meta2, a.nickname, a.public_object FROM scores s "
        "JOIN accounts a ON a.id = s.account_id WHERE s.board = ? ORDER BY s.score DESC, s.reached ASC, s.account_id ASC");
    q.Bind(board);
    std::vector<BoardEntry> out;
    int rank = 0;
    while (q.Step()) {
        ++rank;
        int64_t id = q.Int(0);
        if (rank > limit && id != account) continue;
        out.push_back({id, rank, static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)),
                       static_cast<int>(q.Int(3)), q.Text(4), q.Text(5)});
        if (rank > limit) break;  // the account's own entry, after the best ones
    }
    return out;
}

std::vector<Account> ServerDb::Opponents(int64_t account, int count) {
    std::lock_guard lock(mu_);
    Statement q(db_,
                "SELECT id, nickname, public_object FROM accounts WHERE id != ? ORDER BY random() LIMIT ?");
    q.Bind(account).Bind(static_cast<int64_t>(count));
    std::vector<Account> out;
    while (q.Step()) out.push_back({q.Int(0), "", q.Text(1), q.Text(2)});
    return out;
}

}  // namespace harfriz::server
