/*
 * Checks the leaderboard side of the client in two layers. The plain tests fix the pure steps: a
 * board name is built from a calendar day, hashed to an id, and replies are read into rows or
 * opponents. The OrvexTest cases then send whole calls through the client to a server on loopback
 * and step frames until the callback has run. Each of them starts its server before the first
 * call, because the fixture leaves the URL empty. The reply's clock decides the board name, so
 * tests that depend on the date or on a failed clock request answer GET_INIT_DATA themselves.
 */
#include <gtest/gtest.h>

#include "engine/platform/Hash.h"
#include "engine/platform/Prefs.h"
#include "store/LeaderboardNames.h"
#include "store/ORVEXAPI.h"
#include "store/OrvexReplies.h"
#include "tests/store/OrvexFixture.h"

using namespace harfriz;
using harfriz_test::OrvexTest;
using harfriz_test::ScriptedServer;
using nlohmann::json;

namespace {

// ---- names, periods, ids -------------------------------------------------------------------

TEST(LeaderboardNames, PeriodTextsAndBoardNames) {
    // Periods come from whole divisions of the day of the year, counted from 1: by 7 for weeks and
    // by 10 for leagues. Day 41 gives week 5, day 366 gives 52, and day 365 gives league 36. The
    // previous period is the current number minus one with the year unchanged, so January 3 gives
    // week -1 of 2025 and January gives month 0. The type all has no year, and an unknown type
    // keeps its number and gets an empty period.
    struct Case {
        int y, m, d;
        LeaderboardType type;
        const char* name;
    } cases[] = {
        {2025, 1, 1, LeaderboardType::all, "all_x_0"},
        {2025, 1, 1, LeaderboardType::week, "week_x_2025_0"},
        {2025, 1, 3, LeaderboardType::prevWeek, "prevWeek_x_2025_-1"},
        {2025, 1, 7, LeaderboardType::week, "week_x_2025_1"},
        {2025, 1, 20, LeaderboardType::prevMount, "prevMount_x_2025_0"},
        {2025, 1, 9, LeaderboardType::prevLeague_10Day, "prevLeague_10Day_x_2025_-1"},
        {2025, 1, 10, LeaderboardType::league_10Day, "league_10Day_x_2025_1"},
        {2025, 2, 10, LeaderboardType::week, "week_x_2025_5"},  // day 41
        {2025, 3, 15, LeaderboardType::prevMount, "prevMount_x_2025_2"},
        {2025, 3, 15, LeaderboardType::month, "month_x_2025_3"},
        {2024, 12, 31, LeaderboardType::week, "week_x_2024_52"},  // day 366 of a leap year
        {2025, 12, 31, LeaderboardType::league_10Day, "league_10Day_x_2025_36"},
        {2025, 6, 1, static_cast<LeaderboardType>(9), "9_x_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeaderboardTagMaker("x", c.type, CalendarOf(c.y, c.m, c.d)), c.name) << c.name;
    // The helpers return the period alone, without type or board name, and follow the same rule of
    // not stepping back into the old year.
    EXPECT_EQ(PrevMonthId(CalendarOf(2025, 1, 31)), "2025_0");
    EXPECT_EQ(PrevTenDayId(CalendarOf(2025, 1, 3)), "2025_-1");
}

TEST(LeaderboardNames, BoardIdHash) {
    // h1 takes the even UTF-16 units, h2 the odd ones; the result is h1 + h2 * 1566083941.
    struct Case {
        // Both halves start at 5381, and each unit turns its half h into (h * 33) ^ unit. For "a"
        // only h1 moves: 5381 * 33 = 177573, and xor 97 gives 177604, while h2 stays 5381. The
        // expected values are computed unsigned because the hash relies on wrapping at 32 bits,
        // and then cast to the signed id.
        const char* name;
        int32_t id;
    } cases[] = {
        {"", 371857150},  // 5381 + 5381 * 1566083941 modulo 2^32
        {"a", static_cast<int32_t>(((5381u * 33u) ^ 'a') + 5381u * 1566083941u)},
        {"all_main_0", 634628192},
        {"week_main_2025_5", 1391052408},
        {"month_main_2025_3", -1852645448},
        {"مسابقه", 1058051490},  // units above 0xFF
        {"😀", static_cast<int32_t>(((5381u * 33u) ^ 0xD83Du) +
                                   ((5381u * 33u) ^ 0xDE00u) * 1566083941u)},  // a surrogate pair
    };
    for (const auto& c : cases) EXPECT_EQ(LeaderboardHash(c.name), c.id) << c.name;
}

TEST(ServerClock, DateTimeForms) {
    struct Case {
        // A time is required, after a T or a blank. A fraction is dropped and a zone is checked
        // for form but ignored, so the clock reading stays as written. Outer blanks are trimmed.
        // Days that do not exist are refused, such as February 29 in 2025, as are hour 24, a point
        // without digits and an offset of one digit.
        const char* text;
        const char* read;  // nullptr: refused
    } cases[] = {
        {"2025-02-10T12:00:00", "2025-02-10T12:00:00"},
        {"2025-02-10 12:00:00", "2025-02-10T12:00:00"},
        {"2025-02-10T12:00:00.123456", "2025-02-10T12:00:00"},
        {"2025-02-10T23:59:59Z", "2025-02-10T23:59:59"},
        {"2025-02-10T12:00:00+03:30", "2025-02-10T12:00:00"},  // the offset is not applied
        {"2025-02-10T12:00:00-0500", "2025-02-10T12:00:00"},
        {" 2024-02-29T00:00:00 ", "2024-02-29T00:00:00"},
        {"2025-02-29T00:00:00", nullptr},
        {"2025-13-01T00:00:00", nullptr},
        {"2025-02-10T24:00:00", nullptr},
        {"2025-02-10", nullptr},
        {"2025-02-10T12:00:00.", nullptr},
        {"2025-02-10T12:00:00+3", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto t = ParseDateTime(c.text);
        // A refusal is turned into a word, so that an empty result and a wrong reading show up in
        // the same comparison.
        EXPECT_EQ(t ? FormatDateTime(*t) : std::string("refused"), c.read ? c.read : "refused") << c.text;
    }
}

// ---- replies -------------------------------------------------------------------------------

std::vector<int> Ids(const std::vector<LeaderboardRow>& rows) {
    std::vector<int> ids;
    for (auto& r : rows) ids.push_back(r.accountId);
    return ids;
}

TEST(LeaderboardReply, RowsAreDeduplicatedMarkedAndSortedByScore) {
    // The first row of an account wins: the second row of 3 scores 9999 and would otherwise lead
    // the list. Accounts 3 and 4 tie at 900 and keep their reply order, so the sort must be
    // stable. A null publicObject is accepted and does not stop the reading.
    auto rows = ReadLeaderboardRows(json::parse(R"({"account_id": 7, "data": [
        {"account_id": 3, "rank": 1, "score": 900, "nickname": "a", "publicObject": "p", "meta1": 4, "meta2": 5},
        {"account_id": 7, "rank": 2, "score": 500, "nickname": "me"},
        {"account_id": 3, "rank": 3, "score": 9999, "nickname": "dup"},
        {"account_id": 4, "rank": 4, "score": 900, "nickname": "b"},
        {"account_id": 5, "rank": 5, "score": 1200, "nickname": "c", "publicObject": null}]})"));
    EXPECT_EQ(Ids(rows), (std::vector<int>{5, 3, 4, 7}))
        << "by score, ties in reply order, the duplicate left out";
    EXPECT_EQ(rows[1].nickname, "a");
    EXPECT_EQ(rows[1].score, 900);
    EXPECT_EQ(rows[1].meta1, 4);
    EXPECT_EQ(rows[1].meta2, 5);
    // The rank is the server's and is not renumbered after sorting: this row stands second but
    // keeps rank 1, behind one whose rank is 5.
    EXPECT_EQ(rows[1].rank, 1);
    EXPECT_EQ(rows[1].publicObject, "p");
    EXPECT_EQ(rows[3].meta1, 0) << "absent metas read as 0";
    EXPECT_EQ(rows[3].meta2, 0);
    for (auto& r : rows) EXPECT_EQ(r.isOwner, r.accountId == 7);
}

// A fault is reported (the board's request then fails instead of passing for an empty board);
// with no top-level "account_id" no row is the owner's, even one whose id is -1000.
TEST(LeaderboardReply, ReadingStopsAtTheFirstFaultAndKeepsTheRowsBefore) {
    // A row is kept only once all its fields have been read, so a bad meta or nickname drops the
    // whole row. In the first case the missing score of account 2 also keeps the valid row of
    // account 3 out. Scores must be whole numbers that fit 32 bits: "9", 1.5 and 5000000000 are
    // faults. A top-level id given as text is no fault and merely marks no owner. An empty array
    // is a valid board, whereas missing data or data of another type is a fault.
    struct Case {
        const char* reply;
        std::vector<int> ids;
        bool anyOwner;
        bool fault;
    } cases[] = {
        {R"({"account_id": 1, "data": [{"account_id": 1, "rank": 1, "score": 5}, {"account_id": 2, "rank": 2}, {"account_id": 3, "rank": 3, "score": 1}]})",
         {1},
         true,
         true},
        {R"({"data": [{"account_id": 1, "rank": 1, "score": 5}, {"rank": 2, "score": 9}]})",
         {1},
         false,
         true},
        {R"({"data": [{"account_id": 1, "rank": 1, "score": 5}, {"account_id": 2, "rank": 2, "score": "9"}]})",
         {1},
         false,
         true},
        {R"({"account_id": 1, "data": [{"account_id": 1, "rank": 1, "score": "12"}]})", {}, false, true},
        {R"({"data": [{"account_id": 1, "rank": 1, "score": 5}, {"account_id": 2, "rank": 2, "score": 1.5}]})",
         {1},
         false,
         true},
        {R"({"data": [{"account_id": 1, "rank": 1, "score": 5, "meta1": "x"}]})", {}, false, true},
        {R"({"data": [{"account_id": 1, "rank": 1, "score": 5, "nickname": 3}]})", {}, false, true},
        {R"({"data": [{"account_id": 1, "rank": 1, "score": 5000000000}]})", {}, false, true},
        {R"({"account_id": "1", "data": [{"account_id": 1, "rank": 1, "score": 5}]})", {1}, false, false},
        {R"({"data": [{"account_id": -1000, "rank": 1, "score": 5}]})", {-1000}, false, false},
        {R"({"account_id": -1000, "data": [{"account_id": -1000, "rank": 1, "score": 5}]})",
         {-1000},
         true,
         false},
        {R"({"account_id": 2, "data": []})", {}, false, false},
        {R"({"account_id": 1, "data": {"account_id": 1}})", {}, false, true},
        {R"({"account_id": 1})", {}, false, true},
        {R"([1, 2])", {}, false, true},
    };
    for (const auto& c : cases) {
        // Starts empty and must stay empty for a readable reply, since the text is the only sign
        // that rows were cut short.
        std::string fault;
        auto rows = ReadLeaderboardRows(json::parse(c.reply), &fault);
        EXPECT_EQ(Ids(rows), c.ids) << c.reply;
        bool owner = false;
        for (auto& r : rows) owner = owner || r.isOwner;
        EXPECT_EQ(owner, c.anyOwner) << c.reply;
        EXPECT_EQ(!fault.empty(), c.fault) << c.reply << ": " << fault;
    }
}

TEST(MatchReply, OpponentsInOrderUntilAFault) {
    // The entry without an id ends the reading, so id 2 after it is not reached. Account 9 has no
    // publicObject and is still accepted.
    auto list = ReadOpponents(json::parse(R"({"data": [
        {"id": 4, "nickname": "a", "publicObject": "x"}, {"id": 9, "nickname": "b"}, {"nickname": "no id"}, {"id": 2}]})"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].account_id, 4);
    EXPECT_EQ(list[0].nickname, "a");
    EXPECT_EQ(list[0].publicObject, "x");
    EXPECT_EQ(list[1].account_id, 9);
    EXPECT_TRUE(ReadOpponents(json::parse(R"({"data": 3})")).empty());
}

// ---- against the stand-in server -------------------------------------------------------------

TEST_F(OrvexTest, AMalformedBoardFailsInsteadOfComingBackEmpty) {
    // The status is 200, so the failure can only come from reading the rows: the score is a text.
    StartScripted([](const auto&) {
        return ScriptedServer::Reply{
            200, R"({"account_id": 1, "data": [{"account_id": 1, "rank": 1, "score": "12"}]})"};
    });
    std::optional<LeaderboardResult> got;
    ORVEXAPI::GetLeaderboard("main", LeaderboardType::all, [&](LeaderboardResult r) { got = std::move(r); });
    ASSERT_TRUE(Pump([&] { return got.has_value(); }));
    EXPECT_EQ(got->status.status, ResultStatus::Faild);
    EXPECT_FALSE(got->rows.has_value()) << "rows only on success";
}

TEST_F(OrvexTest, ScoresGoUpAndComeBackAsRows) {
    StartBackend();
    auto set = [&](int score, int meta1, ScoreMode mode) {
        // Both calls name the same board, type and meta2, so they differ only in score, meta1 and
        // mode.
        return Await([&](auto cb) {
                   ORVEXAPI::SetScore("main", score, meta1, 2, LeaderboardType::week, mode, std::move(cb));
               })
            .status;
    };
    EXPECT_EQ(set(1500, 7, ScoreMode::Override), ResultStatus::Success);
    // The stored score becomes 1500 + 250 = 1750. The metas are replaced rather than added, so
    // meta1 ends as 8 and not 15.
    EXPECT_EQ(set(250, 8, ScoreMode::Absolute), ResultStatus::Success);  // added to the stored score

    std::optional<LeaderboardResult> got;
    ORVEXAPI::GetLeaderboard("main", LeaderboardType::week, [&](LeaderboardResult r) { got = std::move(r); });
    ASSERT_TRUE(Pump([&] { return got.has_value(); }));
    ASSERT_EQ(got->status.status, ResultStatus::Success);
    ASSERT_TRUE(got->rows);
    // Two uploads by one player must leave one row. The check is fatal because front() on an empty
    // list is undefined.
    ASSERT_EQ(got->rows->size(), 1u);
    const auto& row = got->rows->front();
    EXPECT_EQ(row.score, 1750);
    EXPECT_EQ(row.meta1, 8);
    EXPECT_EQ(row.meta2, 2);
    EXPECT_EQ(row.rank, 1);
    EXPECT_TRUE(row.isOwner);
    EXPECT_EQ(row.nickname, ORVEXAPI::nickname());

    // The board is named on the server's day; a move uses the names as given.
    std::string week = ORVEXAPI::LeaderboardTagMaker("main", LeaderboardType::week);
    EXPECT_EQ(Await([&](auto cb) {
                  ORVEXAPI::MoveLeaderboard(week, "all_main_0", 750, LeaderboardType::all, std::move(cb));
              }).status,
              ResultStatus::Success);
    // Without the reset, the wait below would end at once on the weekly result.
    got.reset();
    ORVEXAPI::GetLeaderboard("main", LeaderboardType::all, [&](LeaderboardResult r) { got = std::move(r); });
    ASSERT_TRUE(Pump([&] { return got.has_value(); }));
    ASSERT_TRUE(got->rows && got->rows->size() == 1u);
    // The target board holds the score passed to the move, 750, and not the 1750 stored on the
    // weekly board.
    EXPECT_EQ(got->rows->front().score, 750);
}

TEST_F(OrvexTest, SetScoreWithoutMetasSendsZeros) {
    auto& server = StartScripted([](const auto&) { return ScriptedServer::Reply{200, "{}"}; });
    // Set before the call so that the token is known and can be compared in the envelope.
    ORVEXAPI::loginToken("tok");
    EXPECT_EQ(Await([](auto cb) {
                  ORVEXAPI::SetScore("main", 40, LeaderboardType::all, ScoreMode::Absolute, std::move(cb));
              }).status,
              ResultStatus::Success);
    auto sent = server.OwnRequests();
    // The clock request is filtered out, so one upload must cost exactly one further request.
    ASSERT_EQ(sent.size(), 1u);
    // Both sides are dumped from ordered JSON, so the order of the keys is part of the check: the
    // call's own fields come first, then type, key, token and package. Parsing the literal first
    // removes its line breaks and blanks.
    EXPECT_EQ(sent[0].envelope.dump(),
              nlohmann::ordered_json::parse(R"({"tag":"all_main_0","score":40,"meta1":0,"meta2":0,
        "mode":"Absolute","type":"SET_SCORE","apikey":")" +
                                            std::string(harfriz_test::kTestApiKey) +
                                            R"(","loginToken":"tok","pakageName":")" +
                                            engine::PackageIdentifier() + R"("})")
                  .dump());
}

TEST_F(OrvexTest, NicknameAndPublicObjectAreStoredOnlyOnSuccess) {
    auto& backend = StartBackend();
    EXPECT_EQ(Await([](auto cb) { ORVEXAPI::SetNickname("سارا", std::move(cb)); }).status,
              ResultStatus::Success);
    EXPECT_EQ(ORVEXAPI::nickname(), "سارا");
    EXPECT_EQ(Await([](auto cb) { ORVEXAPI::SetPublicObject("{\"avatar\":3}", std::move(cb)); }).status,
              ResultStatus::Success);
    EXPECT_EQ(engine::Prefs::GetString("orvex.publicObject"), "{\"avatar\":3}");
    // Reading the store again discards whatever was held only in memory, so the value below must
    // already have been written out.
    engine::Prefs::Load();  // saved at once
    EXPECT_EQ(engine::Prefs::GetString("orvex.publicObject"), "{\"avatar\":3}");
    (void)backend;

    // A server that refuses: nothing changes.
    StartScripted([](const auto&) { return ScriptedServer::Reply{401, R"({"error":"no"})"}; });
    // The client now points at the scripted server, which answers 401. The new values may be
    // stored only after a successful reply, so the earlier ones must survive.
    EXPECT_EQ(Await([](auto cb) { ORVEXAPI::SetNickname("other", std::move(cb)); }).status,
              ResultStatus::Faild);
    EXPECT_EQ(Await([](auto cb) { ORVEXAPI::SetPublicObject("other", std::move(cb)); }).status,
              ResultStatus::Faild);
    EXPECT_EQ(ORVEXAPI::nickname(), "سارا");
    EXPECT_EQ(engine::Prefs::GetString("orvex.publicObject"), "{\"avatar\":3}");
}

// Larger than the 8 KB the HTTP library's own form reader takes, within the server's limits.
TEST_F(OrvexTest, ALargePublicObjectAndPreferencesUploadGoThrough) {
    StartBackend();
    // In Base64, 12,000 bytes become 16,000 characters, about twice the 8,192 that such a form
    // reader accepts. The 300,000 below become at least 400,000.
    std::string object(12'000, 'o');
    EXPECT_EQ(Await([&](auto cb) { ORVEXAPI::SetPublicObject(object, std::move(cb)); }).status,
              ResultStatus::Success);
    EXPECT_EQ(engine::Prefs::GetString("orvex.publicObject"), object);
    auto st = Await([](auto cb) {
        auto* api = ORVEXAPI::instance();
        // This operation returns a routine that does nothing by itself until it is started, unlike
        // the static calls above.
        api->StartRoutine(api->_SetPrefrences(std::string(300'000, 'p'), std::move(cb)));
    });
    EXPECT_EQ(st.status, ResultStatus::Success);
}

TEST_F(OrvexTest, MatchFindsOtherPlayers) {
    auto& backend = StartBackend();
    // Another device registers with the same server.
    std::string other = nlohmann::ordered_json{{"nickname", "rival"},  {"deviceUniqueID", "other-device"},
                                               {"type", "REGISTER"},   {"apikey", harfriz_test::kTestApiKey},
                                               {"loginToken", "NONE"}, {"pakageName", "p"}}
                            .dump();
    // The envelope goes straight to the backend's handler, bypassing the client, so the client's
    // own account and settings stay untouched. The different device id makes it a second account.
    ASSERT_EQ(backend.Handle(engine::Base64Encode(other)).status, 200);

    std::optional<MatchResult> got;
    ORVEXAPI::Match(5, [&](MatchResult r) { got = std::move(r); });
    ASSERT_TRUE(Pump([&] { return got.has_value(); }));
    EXPECT_EQ(got->status.status, ResultStatus::Success);
    ASSERT_EQ(got->opponents.size(), 1u) << "everyone but the player";
    EXPECT_EQ(got->opponents[0].nickname, "rival");
    EXPECT_GT(got->opponents[0].account_id, 0);
}

TEST_F(OrvexTest, FailedInitDataStopsReadsAndWritesWithoutSending) {
    auto& server = StartScripted([](const auto&) { return ScriptedServer::Reply{500, "down"}; });
    // Must come before the first client call. Otherwise the scripted server would answer the clock
    // request with its fixed reading, and the 500 would reach only the later requests.
    server.AnswerInitData();
    std::optional<LeaderboardResult> board;
    ORVEXAPI::GetLeaderboard("main", LeaderboardType::all,
                             [&](LeaderboardResult r) { board = std::move(r); });
    ASSERT_TRUE(Pump([&] { return board.has_value(); }));
    EXPECT_EQ(board->status.status, ResultStatus::Faild);
    EXPECT_FALSE(board->rows);
    // The name of an all board contains no date, yet the call still fails: the clock is required
    // for every type used here, for writes as well as reads.
    EXPECT_EQ(Await([](auto cb) {
                  ORVEXAPI::SetScore("main", 1, LeaderboardType::all, ScoreMode::Override, std::move(cb));
              }).status,
              ResultStatus::Faild);
    // The id is computed without a board request, but it depends on the same clock and so fails
    // with it.
    EXPECT_EQ(Await([](auto cb) {
                  ORVEXAPI::GetLeaderboardId("main", LeaderboardType::all, std::move(cb));
              }).status,
              ResultStatus::Faild);
    EXPECT_TRUE(server.OwnRequests().empty());
}

TEST_F(OrvexTest, LeaderboardIdIsTheHashOfTheBoardName) {
    auto& server = StartScripted([](const auto&) {
        return ScriptedServer::Reply{200, R"({"now":"2025-03-15T12:00:00"})"};
    });
    // The default reading is in February and would give month_main_2025_2, which has another hash.
    server.AnswerInitData();
    auto st =
        Await([](auto cb) { ORVEXAPI::GetLeaderboardId("main", LeaderboardType::month, std::move(cb)); });
    EXPECT_EQ(st.status, ResultStatus::Success);
    // The status carries the id as text, in signed decimal form. It matches the value in the hash
    // table above.
    EXPECT_EQ(st.data, "-1852645448");  // month_main_2025_3
    // Apart from the clock request nothing is sent, so the id is worked out in the client.
    EXPECT_TRUE(server.OwnRequests().empty());
}

}  // namespace
