#include "ServerDb.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <stdexcept>
#include <unordered_map>

namespace harfriz::server {

// One connection and the statements prepared on it, kept for their next use.
struct ServerDb::Link {
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> prepared;
    ~Link() {
        for (auto& [sql, st] : prepared) sqlite3_finalize(st);
        sqlite3_close(db);
    }
    [[noreturn]] void Fail() const {
        throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    }
    void Exec(const char* sql) const {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "unknown error";
            sqlite3_free(err);
            throw std::runtime_error("database: " + msg);
        }
    }
};

// A prepared statement of a link with its values bound; reset for its next use when it goes
// out of scope.
class ServerDb::Statement {
  public:
    Statement(Link& link, const char* sql) : link_(link) {
        auto it = link.prepared.find(sql);
        if (it == link.prepared.end()) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v3(link.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
                link.Fail();
            it = link.prepared.emplace(sql, st).first;
        }
        st_ = it->second;
    }
    ~Statement() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(const std::string& s) {
        sqlite3_bind_text(st_, next_++, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int64_t v) {
        sqlite3_bind_int64(st_, next_++, v);
        return *this;
    }
    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        link_.Fail();
    }
    void Run() {
        while (Step()) {
        }
    }
    int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }
    // Valid until the next step.
    std::string_view View(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st_, col)))
                 : std::string_view();
    }
    std::string Text(int col) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st_, col))) : std::string();
    }

  private:
    Link& link_;
    sqlite3_stmt* st_ = nullptr;
    int next_ = 1;
};

// Rolled back unless committed.
class ServerDb::Transaction {
  public:
    Transaction(Link& link, const char* begin) : link_(link) { Statement(link, begin).Run(); }
    ~Transaction() {
        if (!done_) sqlite3_exec(link_.db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Statement(link_, "COMMIT").Run();
        done_ = true;
    }

  private:
    Link& link_;
    bool done_ = false;
};

namespace {

std::string NewToken() {
    std::random_device rd;  // the kernel's random source
    static const char* hex = "0123456789abcdef";
    std::string t;
    // Eight draws of 32 bits give 64 hex digits. The lowest four bits come first, so 0x1234abcd is
    // written as "dcba4321".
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

// A board's entries are counted by score in three levels of ranges (2^20 scores wide, 2^10, and
// one score), so a rank is a sum over at most a few thousand counts however long the board is.
constexpr int kRankShifts[] = {20, 10, 0};

// Triggers keep the counts with every change of the scores table, whoever makes it.
std::string CountTriggers() {
    auto change = [](const char* row, const char* by) {
        std::string sql;
        for (int level = 1; level <= 3; ++level) {
            std::string key = std::string(row) + ".board, " + std::to_string(level) + ", " + row +
                              ".score >> " + std::to_string(kRankShifts[level - 1]);
            sql += std::string("INSERT INTO score_counts VALUES(") + key + ", " + by +
                   ") ON CONFLICT(board, level, bucket) DO UPDATE SET n = n + excluded.n; ";
            sql += std::string("DELETE FROM score_counts WHERE (board, level, bucket) = (") + key +
                   ") AND n <= 0; ";
        }
        return sql;
    };
    return "CREATE TRIGGER score_counts_insert AFTER INSERT ON scores BEGIN " + change("NEW", "1") +
           "END; "
           "CREATE TRIGGER score_counts_delete AFTER DELETE ON scores BEGIN " +
           change("OLD", "-1") +
           "END; "
           "CREATE TRIGGER score_counts_update AFTER UPDATE OF board, score ON scores "
           "WHEN OLD.board IS NOT NEW.board OR OLD.score IS NOT NEW.score BEGIN " +
           change("OLD", "-1") + change("NEW", "1") + "END;";
}

const char* const kTop =
    "SELECT s.account_id, s.score, s.meta1, s.meta2, a.nickname, a.public_object FROM scores s "
    "CROSS JOIN accounts a ON a.id = s.account_id WHERE s.board = ? "
    "ORDER BY s.score DESC, s.reached ASC, s.account_id ASC LIMIT ?";
const char* const kOwn =
    "SELECT s.score, s.meta1, s.meta2, s.reached, a.nickname, a.public_object FROM scores s "
    "CROSS JOIN accounts a ON a.id = s.account_id WHERE s.board = ? AND s.account_id = ?";
const char* const kCounted =
    "SELECT coalesce(sum(n), 0) FROM score_counts WHERE board = ? AND level = ? AND bucket > ? AND bucket <= ?";
const char* const kTiesAhead =
    "SELECT count(*) FROM scores WHERE board = ? AND score = ? AND (reached, account_id) < (?, ?)";
// The log's length in pages that starts a checkpoint (as many as SQLite's own default).
constexpr int kCheckpointFrames = 1000;

// Tokens whose accounts are kept at most, by the server's working set of players.
constexpr size_t kKnownTokens = 1 << 16;

const char* const kScoreOf = "SELECT score FROM scores WHERE board = ? AND account_id = ?";

}  // namespace

ServerDb::ServerDb(const std::filesystem::path& file) : file_(file), memory_(file == ":memory:") {
    writer_ = Open(true);
    // In WAL mode a commit is in the log file once it returns, so a killed process loses none;
    // NORMAL leaves the fsync to the checkpoints, which only a power cut could make matter.
    writer_->Exec("PRAGMA journal_mode = WAL");
    writer_->Exec("PRAGMA synchronous = NORMAL");
    writer_->Exec("PRAGMA foreign_keys = ON");
    writer_->Exec(
        "CREATE TABLE IF NOT EXISTS accounts("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " device_id TEXT NOT NULL,"
        " token TEXT NOT NULL UNIQUE,"
        " nickname TEXT NOT NULL,"
        " public_object TEXT NOT NULL DEFAULT '',"
        " prefrences TEXT NOT NULL DEFAULT '')");
    writer_->Exec(
        "CREATE TABLE IF NOT EXISTS scores("
        " board TEXT NOT NULL,"
        " account_id INTEGER NOT NULL REFERENCES accounts(id),"
        " score INTEGER NOT NULL,"
        " meta1 INTEGER NOT NULL,"
        " meta2 INTEGER NOT NULL,"
        " reached INTEGER NOT NULL,"
        " PRIMARY KEY(board, account_id))");
    // A board's best rows in order, and the ties ahead of a score, without sorting; with the
    // metas, so the rows are read from the index alone. It replaces the index without them.
    writer_->Exec(
        "CREATE INDEX IF NOT EXISTS scores_by_rank_metas ON scores(board, score DESC, reached, account_id, meta1,"
        " meta2); DROP INDEX IF EXISTS scores_by_rank");
    CountRanks();
    if (!memory_) {
        sqlite3_wal_hook(writer_->db, &ServerDb::Committed, this);  // in place of the automatic checkpoints
        checkpointer_ = std::thread([this] { Checkpoints(); });
    }
}

ServerDb::~ServerDb() {
    {
        std::lock_guard lock(checkpointMu_);
        closing_ = true;
    }
    checkpointWake_.notify_all();
    if (checkpointer_.joinable()) checkpointer_.join();
}

int ServerDb::Committed(void* self, sqlite3* db, const char*, int frames) {
    if (frames >= 4 * kCheckpointFrames) {
        // Writes that never pause keep the thread from catching up, and the log starts over only
        // once all of it is copied: the writer copies the rest itself, as SQLite would.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (frames >= kCheckpointFrames) {
        auto* server = static_cast<ServerDb*>(self);
        {
            std::lock_guard lock(server->checkpointMu_);
            server->checkpointDue_ = true;
        }
        server->checkpointWake_.notify_one();
    }
    return SQLITE_OK;
}

void ServerDb::Checkpoints() {
    std::unique_ptr<Link> link;
    for (;;) {
        {
            std::unique_lock lock(checkpointMu_);
            checkpointWake_.wait(lock, [this] { return checkpointDue_ || closing_; });
            if (closing_) return;
            checkpointDue_ = false;
        }
        try {
            if (!link) {
                link = Open(true);
                link->Exec("SELECT count(*) FROM sqlite_master");  // it learns the file is in WAL mode
            }
            // Passive: it copies what no reader still needs and never holds up a reader or the writer.
            sqlite3_wal_checkpoint_v2(link->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } catch (const std::exception&) {
            // Tried again after the next commit; until then the log only grows.
        }
    }
}

std::unique_ptr<ServerDb::Link> ServerDb::Open(bool writer) const {
    auto link = std::make_unique<Link>();
    int flags = writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(file_.c_str(), &link->db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::string msg = link->db ? sqlite3_errmsg(link->db) : "out of memory";
        throw std::runtime_error("cannot open the database " + file_.string() + ": " + msg);
    }
    sqlite3_busy_timeout(link->db, 2000);
    // Pages are read from the mapped file rather than copied in by a call each.
    link->Exec("PRAGMA mmap_size = 268435456");
    return link;
}

void ServerDb::CountRanks() {
    Transaction t(*writer_, "BEGIN IMMEDIATE");
    bool counted = false;
    {
        Statement q(*writer_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'score_counts'");
        counted = q.Step();
    }
    if (!counted) {
        // A database from before the counts: they start from its scores.
        writer_->Exec(
            "CREATE TABLE score_counts(board TEXT NOT NULL, level INTEGER NOT NULL, bucket INTEGER NOT NULL,"
            " n INTEGER NOT NULL, PRIMARY KEY(board, level, bucket)) WITHOUT ROWID");
        writer_->Exec(CountTriggers().c_str());
        for (int level = 1; level <= 3; ++level) {
            std::string bucket = "score >> " + std::to_string(kRankShifts[level - 1]);
            writer_->Exec(("INSERT INTO score_counts SELECT board, " + std::to_string(level) + ", " + bucket +
                           ", count(*) FROM scores GROUP BY board, " + bucket)
                              .c_str());
        }
    }
    t.Commit();
}

template <class F>
auto ServerDb::Read(F&& f) {
    if (memory_) {
        std::lock_guard lock(writeMu_);
        return f(*writer_);
    }
    std::unique_ptr<Link> link;
    {
        std::lock_guard lock(readMu_);
        if (!readers_.empty()) {
            link = std::move(readers_.back());
            readers_.pop_back();
        }
    }
    if (!link) link = Open(false);
    struct GiveBack {
        ServerDb& db;
        std::unique_ptr<Link>& link;
        ~GiveBack() {
            std::lock_guard lock(db.readMu_);
            db.readers_.push_back(std::move(link));
        }
    } giveBack{*this, link};
    return f(*link);
}

Account ServerDb::Register(const std::string& deviceId, const std::string& nickname) {
    std::lock_guard lock(writeMu_);
    // Always a new account: handing out a known device's token would let anyone who knows (or
    // guesses) a device id take that account over.
    Account a{0, NewToken(), nickname, ""};
    Statement(*writer_, "INSERT INTO accounts(device_id, token, nickname) VALUES(?, ?, ?)")
        .Bind(deviceId)
        .Bind(a.token)
        .Bind(nickname)
        .Run();
    a.id = sqlite3_last_insert_rowid(writer_->db);
    return a;
}

std::optional<int64_t> ServerDb::AccountOf(const std::string& token) {
    {
        std::shared_lock lock(knownMu_);
        if (auto it = known_.find(token); it != known_.end()) return it->second;
    }
    auto id = Read([&](Link& db) -> std::optional<int64_t> {
        Statement find(db, "SELECT id FROM accounts WHERE token = ?");
        find.Bind(token);
        if (!find.Step()) return std::nullopt;
        return find.Int(0);
    });
    if (id) {
        std::unique_lock lock(knownMu_);
        if (known_.size() >= kKnownTokens) known_.clear();  // a bound on memory, not on accounts
        known_.emplace(token, *id);
    }
    return id;
}

std::optional<Account> ServerDb::FindByToken(const std::string& token) {
    return Read([&](Link& db) -> std::optional<Account> {
        Statement find(db, "SELECT id, token, nickname, public_object FROM accounts WHERE token = ?");
        find.Bind(token);
        if (!find.Step()) return std::nullopt;
        return Account{find.Int(0), find.Text(1), find.Text(2), find.Text(3)};
    });
}

void ServerDb::SetNickname(int64_t account, const std::string& nickname) {
    std::lock_guard lock(writeMu_);
    Statement(*writer_, "UPDATE accounts SET nickname = ? WHERE id = ?").Bind(nickname).Bind(account).Run();
}

void ServerDb::SetPublicObject(int64_t account, const std::string& text) {
    std::lock_guard lock(writeMu_);
    Statement(*writer_, "UPDATE accounts SET public_object = ? WHERE id = ?").Bind(text).Bind(account).Run();
}

void ServerDb::SetPrefrences(int64_t account, const std::string& text) {
    std::lock_guard lock(writeMu_);
    Statement(*writer_, "UPDATE accounts SET prefrences = ? WHERE id = ?").Bind(text).Bind(account).Run();
}

std::string ServerDb::Prefrences(int64_t account) {
    return Read([&](Link& db) {
        Statement q(db, "SELECT prefrences FROM accounts WHERE id = ?");
        q.Bind(account);
        return q.Step() ? q.Text(0) : std::string();
    });
}

void ServerDb::SetScore(const std::string& board, int64_t account, int score, int meta1, int meta2,
                        ScoreUpdate how) {
    std::lock_guard lock(writeMu_);
    // One statement, so one commit and nothing read first: an added score is summed (within 32
    // bits) where it is stored, and a score left the same keeps the time it was first reached.
    Statement(
        *writer_,
        "INSERT INTO scores(board, account_id, score, meta1, meta2, reached) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
        "ON CONFLICT(board, account_id) DO UPDATE SET "
        "score = CASE WHEN ?7 THEN max(-2147483648, min(2147483647, scores.score + ?3)) ELSE ?3 END, "
        "meta1 = ?4, meta2 = ?5, "
        "reached = CASE WHEN (CASE WHEN ?7 THEN max(-2147483648, min(2147483647, scores.score + ?3)) "
        "ELSE ?3 END) = scores.score THEN scores.reached ELSE ?6 END")
        .Bind(board)
        .Bind(account)
        .Bind(static_cast<int64_t>(score))
        .Bind(static_cast<int64_t>(meta1))
        .Bind(static_cast<int64_t>(meta2))
        .Bind(NowMicros())
        .Bind(int64_t{how == ScoreUpdate::Add})
        .Run();
}

void ServerDb::MoveScore(const std::string& from, const std::string& to, int64_t account, int score) {
    std::lock_guard lock(writeMu_);
    Link& db = *writer_;
    Transaction t(db, "BEGIN IMMEDIATE");
    int64_t have = 0, meta1 = 0, meta2 = 0;
    {
        Statement q(db, "SELECT score, meta1, meta2 FROM scores WHERE board = ? AND account_id = ?");
        q.Bind(from).Bind(account);
        if (q.Step()) have = q.Int(0), meta1 = q.Int(1), meta2 = q.Int(2);
    }
    int64_t moved = std::clamp<int64_t>(score, 0, std::max<int64_t>(have, 0));
    if (have - moved <= 0)
        Statement(db, "DELETE FROM scores WHERE board = ? AND account_id = ?").Bind(from).Bind(account).Run();
    else
        Statement(db, "UPDATE scores SET score = ? WHERE board = ? AND account_id = ?")
            .Bind(have - moved)
            .Bind(from)
            .Bind(account)
            .Run();
    if (moved > 0) {
        int64_t total = moved;
        {
            Statement q(db, kScoreOf);
            q.Bind(to).Bind(account);
            if (q.Step()) total += q.Int(0);
        }
        Statement(
            db,
            "INSERT INTO scores(board, account_id, score, meta1, meta2, reached) VALUES(?, ?, ?, ?, ?, ?) "
            "ON CONFLICT(board, account_id) DO UPDATE SET score = excluded.score, reached = excluded.reached")
            .Bind(to)
            .Bind(account)
            .Bind(static_cast<int64_t>(Clamp32(total)))
            .Bind(meta1)
            .Bind(meta2)
            .Bind(NowMicros())
            .Run();
    }
    t.Commit();
}

int ServerDb::RankOf(Link& db, const std::string& board, int64_t account, int64_t score, int64_t reached) {
    // The entries with a higher score: in the wider ranges above the score's own, then in the
    // narrower ones inside it.
    int64_t ahead = 0;
    for (int level = 1; level <= 3; ++level) {
        int shift = kRankShifts[level - 1];
        int64_t above = score >> shift;
        int64_t last = std::numeric_limits<int64_t>::max();
        if (level > 1) {
            int wider = kRankShifts[level - 2];
            last = ((score >> wider) + 1) * (int64_t{1} << (wider - shift)) - 1;
        }
        Statement q(db, kCounted);
        q.Bind(board).Bind(int64_t{level}).Bind(above).Bind(last);
        if (q.Step()) ahead += q.Int(0);
    }
    // Then the equal scores reached earlier.
    Statement q(db, kTiesAhead);
    q.Bind(board).Bind(score).Bind(reached).Bind(account);
    if (q.Step()) ahead += q.Int(0);
    return static_cast<int>(std::min<int64_t>(ahead + 1, std::numeric_limits<int>::max()));
}

std::vector<BoardEntry> ServerDb::Board(const std::string& board, int64_t account, int limit) {
    std::vector<BoardEntry> out;
    Board(board, account, limit, [&](const BoardRow& r) {
        out.push_back({r.accountId, r.rank, r.score, r.meta1, r.meta2, std::string(r.nickname),
                       std::string(r.publicObject)});
    });
    return out;
}

void ServerDb::Board(const std::string& board, int64_t account, int limit,
                     const std::function<void(const BoardRow&)>& row) {
    Read([&](Link& db) {
        Transaction snapshot(db, "BEGIN");  // the best rows and the account's rank from one state
        bool listed = false;
        {
            Statement q(db, kTop);
            q.Bind(board).Bind(int64_t{limit});
            int rank = 0;
            while (q.Step()) {
                int64_t id = q.Int(0);
                listed = listed || id == account;
                row({id, ++rank, static_cast<int>(q.Int(1)), static_cast<int>(q.Int(2)),
                     static_cast<int>(q.Int(3)), q.View(4), q.View(5)});
            }
        }
        if (!listed) {  // the account's own entry, after the best ones
            Statement q(db, kOwn);
            q.Bind(board).Bind(account);
            if (q.Step()) {
                int rank = RankOf(db, board, account, q.Int(0), q.Int(3));
                row({account, rank, static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1)),
                     static_cast<int>(q.Int(2)), q.View(4), q.View(5)});
            }
        }
        snapshot.Commit();
    });
}

std::vector<Account> ServerDb::Opponents(int64_t account, int count) {
    return Read([&](Link& db) {
        // Drawn among the ids alone, so the draw does not carry every account's public object.
        Statement q(db,
                    "SELECT a.id, a.nickname, a.public_object FROM "
                    "(SELECT id FROM accounts WHERE id != ? ORDER BY random() LIMIT ?) r "
                    "CROSS JOIN accounts a ON a.id = r.id");
        q.Bind(account).Bind(static_cast<int64_t>(count));
        std::vector<Account> out;
        while (q.Step()) out.push_back({q.Int(0), "", q.Text(1), q.Text(2)});
        return out;
    });
}

}  // namespace harfriz::server
