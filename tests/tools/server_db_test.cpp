#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/ServerDb.h"

using harfriz::server::ScoreUpdate;
using harfriz::server::ServerDb;

namespace {

std::filesystem::path TempDb(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string(name) + "-" + std::to_string(std::random_device{}()) + ".sqlite");
}

void RemoveDb(const std::filesystem::path& db) {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + end);
}

// Every account's rank on the board as the full ordering gives it: score high to low, then who
// got there first (the order in which this test sets them), then the account id.
void ExpectRanks(ServerDb& db, const std::string& board, const std::map<int64_t, int>& scores,
                 const std::vector<int64_t>& reachedOrder, const char* when) {
    std::vector<std::tuple<int64_t, size_t, int64_t>> order;
    for (auto [id, score] : scores) {
        size_t reached = std::find(reachedOrder.rbegin(), reachedOrder.rend(), id) - reachedOrder.rbegin();
        order.emplace_back(-int64_t{score}, reachedOrder.size() - reached, id);
    }
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) {
        int64_t id = std::get<2>(order[i]);
        auto rows = db.Board(board, id, 3);  // the account's own row last when it ranks lower
        auto own = std::find_if(rows.begin(), rows.end(), [id](const auto& r) { return r.accountId == id; });
        ASSERT_NE(own, rows.end()) << when;
        EXPECT_EQ(own->rank, static_cast<int>(i + 1)) << when << ": account " << id;
        EXPECT_EQ(own->score, scores.at(id)) << when;
    }
}

// Ranks below the listed rows come from counts the database keeps with the scores: they agree
// with the full ordering through ties, negative scores, scores far apart, moves and removals.
TEST(ServerDb, RanksFollowTheFullOrdering) {
    auto file = TempDb("harfriz-ranks");
    std::map<int64_t, int> scores;
    std::vector<int64_t> reached;  // account ids in the order their current score was set
    {
        ServerDb db(file);
        std::mt19937 rng(7);
        const int values[] = {0,          0,          5,
                              -3,         1023,       1024,
                              1025,       1 << 20,    (1 << 20) - 1,
                              -(1 << 20), 2147483647, -2147483647 - 1,
                              77,         77,         77,
                              4096,       -1};
        auto set = [&](int64_t id, int score) {
            db.SetScore("b", id, score, 0, 0, ScoreUpdate::Replace);
            if (scores.count(id) && scores[id] == score) return;  // an equal score keeps its place
            scores[id] = score;
            reached.push_back(id);
        };
        std::vector<int64_t> ids;
        for (int i = 0; i < 60; ++i) ids.push_back(db.Register("d", "n").id);
        for (int64_t id : ids) {
            set(id, values[rng() % std::size(values)]);
            std::this_thread::sleep_for(std::chrono::microseconds(2));  // distinct arrival times
        }
        ExpectRanks(db, "b", scores, reached, "after the first scores");

        for (int i = 0; i < 20; ++i) {
            set(ids[rng() % ids.size()], values[rng() % std::size(values)]);
            std::this_thread::sleep_for(std::chrono::microseconds(2));
        }
        // Everything of some accounts moves off the board, part of another's.
        for (int i = 0; i < 5; ++i) {
            int64_t id = ids[static_cast<size_t>(i)];
            if (scores[id] > 0) {
                db.MoveScore("b", "elsewhere", id, scores[id]);
                scores.erase(id);
            }
        }
        ExpectRanks(db, "b", scores, reached, "after changes and moves");
    }
    ServerDb again(file);  // the counts are kept in the file
    ExpectRanks(again, "b", scores, reached, "after a restart");
    RemoveDb(file);
}

// A database written before the rank counts opens with its accounts and scores, and its ranks
// are counted from them.
TEST(ServerDb, OpensADatabaseFromBeforeTheRankCounts) {
    auto file = TempDb("harfriz-old");
    {
        sqlite3* old = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
        const char* schema =
            "CREATE TABLE accounts(id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL,"
            " token TEXT NOT NULL UNIQUE, nickname TEXT NOT NULL, public_object TEXT NOT NULL DEFAULT '',"
            " prefrences TEXT NOT NULL DEFAULT '');"
            "CREATE TABLE scores(board TEXT NOT NULL, account_id INTEGER NOT NULL REFERENCES accounts(id),"
            " score INTEGER NOT NULL, meta1 INTEGER NOT NULL, meta2 INTEGER NOT NULL, reached INTEGER NOT NULL,"
            " PRIMARY KEY(board, account_id));"
            "INSERT INTO accounts(device_id, token, nickname) VALUES('a', 't1', 'one'), ('b', 't2', 'two'),"
            " ('c', 't3', 'three');"
            "INSERT INTO scores VALUES('all_main_0', 1, 10, 1, 2, 100), ('all_main_0', 2, 30, 0, 0, 200),"
            " ('all_main_0', 3, 10, 0, 0, 50);";
        ASSERT_EQ(sqlite3_exec(old, schema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(old);
    }
    ServerDb db(file);
    ASSERT_TRUE(db.FindByToken("t1").has_value());
    EXPECT_EQ(db.FindByToken("t1")->nickname, "one");
    auto top = db.Board("all_main_0", 0, 100);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].accountId, 2);
    EXPECT_EQ(top[1].accountId, 3);  // the same score, reached first
    auto own = db.Board("all_main_0", 1, 1);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[1].accountId, 1);
    EXPECT_EQ(own[1].rank, 3);
    EXPECT_EQ(own[1].meta2, 2);
    RemoveDb(file);
}

}  // namespace

namespace {

// An added score is summed with the stored one and stays within 32 bits; a write that leaves
// the score as it was keeps its place among equal scores; the metas follow the last write.
TEST(ServerDb, AddedScoresSumWithin32BitsAndAnUnchangedScoreKeepsItsPlace) {
    ServerDb db(":memory:");
    int64_t first = db.Register("a", "first").id, second = db.Register("b", "second").id;
    struct Step {
        int64_t account;
        int score;
        ScoreUpdate how;
        int expected;
    } steps[] = {
        {first, 2147483000, ScoreUpdate::Add, 2147483000},  // a new entry takes the score as given
        {first, 1000, ScoreUpdate::Add, 2147483647},
        {first, -5, ScoreUpdate::Replace, -5},
        {first, -2147483647 - 1, ScoreUpdate::Add, -2147483647 - 1},
        {first, 7, ScoreUpdate::Replace, 7},
        {second, 3, ScoreUpdate::Add, 3},
        {second, 4, ScoreUpdate::Add, 7},  // equal to first's score, reached later
        {first, 0, ScoreUpdate::Add, 7},   // unchanged: first stays ahead
        {first, 7, ScoreUpdate::Replace, 7},
    };
    int meta = 0;
    for (const auto& s : steps) {
        ++meta;
        std::this_thread::sleep_for(std::chrono::microseconds(2));  // distinct arrival times
        db.SetScore("b", s.account, s.score, meta, -meta, s.how);
        auto own = db.Board("b", s.account, 0);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].score, s.expected) << "step " << meta;
        EXPECT_EQ(own[0].meta1, meta);
        EXPECT_EQ(own[0].meta2, -meta);
    }
    auto top = db.Board("b", 0, 2);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].accountId, first);
    EXPECT_EQ(top[1].accountId, second);
}

// The log is copied into the database file while the server runs, instead of growing for as
// long as it does.
TEST(ServerDb, TheLogIsCopiedIntoTheFileAsItGrows) {
    auto file = TempDb("harfriz-log");
    {
        ServerDb db(file);
        int64_t id = db.Register("d", "n").id;
        for (int i = 0; i < 1200; ++i)
            db.SetScore("b" + std::to_string(i), id, i, 0, 0, ScoreUpdate::Replace);
        // The file alone, as if there were no log: it has the checkpointed scores.
        std::string uri = "file:" + file.string() + "?immutable=1";
        int counted = 0;
        for (int tries = 0; tries < 200 && counted == 0; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            sqlite3* raw = nullptr;
            if (sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
                SQLITE_OK) {
                sqlite3_stmt* q = nullptr;
                if (sqlite3_prepare_v2(raw, "SELECT count(*) FROM scores", -1, &q, nullptr) == SQLITE_OK &&
                    sqlite3_step(q) == SQLITE_ROW)
                    counted = sqlite3_column_int(q, 0);
                sqlite3_finalize(q);
            }
            sqlite3_close(raw);
        }
        EXPECT_GT(counted, 0);
    }
    RemoveDb(file);
}

}  // namespace
