// The stand-in backend's data: accounts (device, login token, nickname, public object, uploaded
// preferences) and leaderboard entries, kept in one SQLite file so that they survive restarts.
// Every statement binds its values; nothing from a request is ever part of the SQL text.
// All members are safe to call from several threads at once: a file database is written through
// one connection and read through others in WAL mode, so readers wait neither for each other nor
// for the writer. A score write is on disk (in the WAL) before its call returns, so a killed
// server loses none it has acknowledged; only a power cut may lose the last ones.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace harfriz::server {

struct Account {
    int64_t id = 0;
    std::string token;
    std::string nickname;
    std::string publicObject;
};

struct BoardEntry {
    int64_t accountId = 0;
    int rank = 0;  // 1 for the highest score; equal scores rank by who got there first
    int score = 0;
    int meta1 = 0;
    int meta2 = 0;
    std::string nickname;
    std::string publicObject;
};

// A board entry as it is read, its texts valid only during the call it is handed to.
struct BoardRow {
    int64_t accountId = 0;
    int rank = 0;
    int score = 0;
    int meta1 = 0;
    int meta2 = 0;
    std::string_view nickname;
    std::string_view publicObject;
};

enum class ScoreUpdate { Add, Replace };

class ServerDb {
  public:
    // Opens or creates the file (":memory:" keeps nothing). Throws std::runtime_error.
    explicit ServerDb(const std::filesystem::path& file);
    ~ServerDb();
    ServerDb(const ServerDb&) = delete;
    ServerDb& operator=(const ServerDb&) = delete;

    // A new account for the device, with `nickname` and a new random token.
    Account Register(const std::string& deviceId, const std::string& nickname);
    std::optional<Account> FindByToken(const std::string& token);
    // The id of the token's account, looked up once and then kept: an account keeps its token
    // and is never removed.
    std::optional<int64_t> AccountOf(const std::string& token);
    void SetNickname(int64_t account, const std::string& nickname);
    void SetPublicObject(int64_t account, const std::string& text);
    void SetPrefrences(int64_t account, const std::string& text);
    std::string Prefrences(int64_t account);

    // Add: the score is added to the stored one; Replace: it replaces it. The metas are
    // replaced either way. Scores stay within 32 bits.
    void SetScore(const std::string& board, int64_t account, int score, int meta1, int meta2,
                  ScoreUpdate how);
    // Moves `score` points of the account from one board to the other (at most what it has there;
    // an entry left at 0 is removed).
    void MoveScore(const std::string& from, const std::string& to, int64_t account, int score);
    // The best `limit` entries by rank, and the account's own entry after them when it ranks lower.
    std::vector<BoardEntry> Board(const std::string& board, int64_t account, int limit);
    // The same entries, each handed to `row` in order as it is read.
    void Board(const std::string& board, int64_t account, int limit,
               const std::function<void(const BoardRow&)>& row);
    // Up to `count` other accounts, drawn at random.
    std::vector<Account> Opponents(int64_t account, int count);

  private:
    struct Link;
    class Statement;
    class Transaction;
    std::unique_ptr<Link> Open(bool writer) const;
    // Runs `f` with a connection to read from: one of the idle readers, a new one, or (for
    // ":memory:", which one connection holds alone) the writer.
    template <class F>
    auto Read(F&& f);
    void CountRanks();
    int RankOf(Link& db, const std::string& board, int64_t account, int64_t score, int64_t reached);

    std::filesystem::path file_;
    bool memory_ = false;
    std::mutex writeMu_;
    std::unique_ptr<Link> writer_;
    std::mutex readMu_;
    std::vector<std::unique_ptr<Link>> readers_;  // idle ones
    // The log is copied into the database file (both synced) on a thread of its own once it has
    // grown, so that no request waits for the syncs.
    void Checkpoints();
    static int Committed(void* self, sqlite3* db, const char*, int frames);
    std::mutex checkpointMu_;
    std::condition_variable checkpointWake_;
    bool checkpointDue_ = false, closing_ = false;
    std::thread checkpointer_;
    std::shared_mutex knownMu_;
    std::unordered_map<std::string, int64_t> known_;  // token -> account
};

}  // namespace harfriz::server
