/*
 * Runs ORVEXAPI requests from the call to the callback against local servers and checks both what
 * is sent and what comes back. A test first picks its far side: StartBackend for a backend that
 * can register a device, StartScripted for replies made by a lambda, or a backend.url setting
 * where no answer can come. Rest and Await then run a request to its end and return the outcome,
 * while Pump and RunFor drive the instance's own background work. Login token, nickname, cache
 * files and server clock outlive a single request, so the order of calls inside a test matters.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "store/LeaderboardNames.h"
#include "store/ORVEXAPI.h"
#include "tests/services/SilentListener.h"
#include "tests/store/OrvexFixture.h"

using namespace harfriz;
using harfriz_test::OrvexTest;
using harfriz_test::ScriptedServer;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Cached replies other than the init data's (which the instance fetches by itself).
int CacheFileCount() {
    // The init request has no fields of its own, so its cache file is named after the hash of an
    // empty JSON object. The instance may write it at any moment, which would make the counts in
    // the tests unsteady.
    std::string init = "orvexcache_" + ORVEXAPI::MD5Hash("{}");
    int n = 0;
    for (auto& e : fs::directory_iterator(engine::Paths::CacheFolder())) {
        std::string name = e.path().filename().string();
        // With a start position of 0, rfind can match only at the beginning, so this is a prefix
        // test.
        if (name.rfind("orvexcache_", 0) == 0 && name != init) ++n;
    }
    return n;
}

// A loopback port that nothing listens on: bound for a moment, then closed.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which makes bind pick a free one; getsockname then
    // writes the chosen port back into addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);
    // The port is stored in network byte order. Put into a URL without the swap, it would name
    // another port on a little-endian machine.
    return ntohs(addr.sin_port);
}

// On a device without a token, one call has to pull two others in front of it: the init data, then
// the registration, and then the request itself with the token just received.
TEST_F(OrvexTest, FirstRequestAfterInstallFetchesInitDataThenRegistersThenSendsTheNewToken) {
    auto& backend = StartBackend();
    auto st = Await([](auto cb) {
        auto* api = ORVEXAPI::instance();
        api->StartRoutine(api->_SetPrefrences("{\"coins\":5}", std::move(cb)));
    });
    EXPECT_EQ(st.status, ResultStatus::Success);
    ASSERT_TRUE(ORVEXAPI::isRegisterd());

    // The instance's own init attempt on its first frame may come in between; leave it out.
    auto exchanges = backend.Exchanges();
    // The list starts with the first exchange whatever its type, and the loop adds the others
    // without init requests. Had REGISTER gone out first, it would stand at the front and again in
    // second place, and the comparison would fail.
    std::vector<std::string> order{exchanges.front().type};
    for (auto& e : exchanges)
        if (e.type != "GET_INIT_DATA") order.push_back(e.type);
    EXPECT_EQ(order, (std::vector<std::string>{"GET_INIT_DATA", "REGISTER", "SET_PREFRENCES"}));
    auto last = backend.Exchanges().back();
    EXPECT_TRUE(last.withToken);
    EXPECT_NE(last.account, 0);
    EXPECT_EQ(last.status, 200);
}

TEST_F(OrvexTest, EnvelopeFieldsFollowTheOwnFieldsAndTheFormBodyIsEscapedBase64) {
    auto& server = StartScripted([](const auto&) { return ScriptedServer::Reply{200, "{}"}; });
    ORVEXAPI::loginToken("tok-1");
    ORVEXAPI::Params fields;
    // The tag goes in before the score, the reverse of alphabetical order, so the key list checked
    // below would differ if the fields were sorted on their way out.
    fields["tag"] = "all_main_0";
    fields["score"] = 12;
    ASSERT_TRUE(Rest("SET_SCORE", fields).succeeded);

    auto sent = server.OwnRequests();
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> keys;
    for (auto& [k, v] : sent[0].envelope.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"tag", "score", "type", "apikey", "loginToken", "pakageName"}));
    EXPECT_EQ(sent[0].envelope["type"], "SET_SCORE");
    EXPECT_EQ(sent[0].envelope["apikey"], harfriz_test::kTestApiKey);
    EXPECT_EQ(sent[0].envelope["loginToken"], "tok-1");
    EXPECT_EQ(sent[0].envelope["pakageName"], engine::PackageIdentifier());
    EXPECT_EQ(sent[0].contentType, "application/x-www-form-urlencoded");
    // A Content-Length equal to the body size, with no Transfer-Encoding, means the form goes out
    // in one piece and not chunked.
    EXPECT_EQ(sent[0].contentLength, std::to_string(sent[0].body.size()));
    EXPECT_EQ(sent[0].transferEncoding, "");
    // One field; Base64's own "+", "/" and "=" travel escaped.
    EXPECT_TRUE(std::regex_match(sent[0].body, std::regex("inputParams=([A-Za-z0-9]|%2B|%2F|%3D)+")))
        << sent[0].body;
}

// The failure text is the reply body unchanged, whether the status or the body is at fault. A JSON
// array parses well, yet it fails too, because a reply has to be an object.
TEST_F(OrvexTest, FailuresReachOnFailedWithTheReplyTextOrNothing) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string failText;
    } cases[] = {
        {"status 500", 500, R"({"error":"boom"})", R"({"error":"boom"})"},
        {"status 404", 404, "no such page", "no such page"},
        {"200 that is not JSON", 200, "<html>", "<html>"},
        {"200 with a JSON array", 200, "[1,2]", "[1,2]"},
    };
    for (const auto& c : cases) {
        Restart();
        StartScripted([&c](const auto&) { return ScriptedServer::Reply{c.status, c.body}; });
        auto out = Rest("MATCH", ORVEXAPI::Params{{"opponentCount", 2}});
        EXPECT_TRUE(out.failed) << c.what;
        EXPECT_FALSE(out.succeeded) << c.what;
        EXPECT_EQ(out.failText, c.failText) << c.what;
        EXPECT_EQ(CacheFileCount(), 0) << c.what << ": nothing is cached";
    }
}

TEST_F(OrvexTest, AnUnreachableServerFailsWithTheEmptyText) {
    int port = ClosedPort();
    engine::Settings::Set("backend.url", "http://127.0.0.1:" + std::to_string(port) + "/orvexserver/");
    engine::LogCapture log;
    auto out = Rest("MATCH", ORVEXAPI::Params{{"opponentCount", 2}});
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.failText, "");
    // The port is part of the URL, so if its digits are in no captured line, the full URL is in
    // none either.
    EXPECT_FALSE(log.Contains(std::to_string(port))) << "the URL is not logged";
}

// A server can stay silent in two ways, each with its own setting: with a full queue the
// connection is not completed and connectTimeout ends the wait; otherwise the connection stands
// without a reply and timeout ends it.
TEST_F(OrvexTest, AServerThatNeverAnswersFailsAfterTheSetTimeouts) {
    struct Case {
        bool queueFull;
        const char* key;
    } cases[] = {{true, "backend.connectTimeout"}, {false, "backend.timeout"}};
    for (const auto& c : cases) {
        harfriz_test::SilentListener silent(c.queueFull);
        engine::Settings::Set("backend.url", silent.Url());
        // Both settings are overwritten before one is set. Otherwise the 0.2 given to
        // connectTimeout in the first pass would still hold in the second, which is about the
        // other timeout.
        engine::Settings::Set("backend.connectTimeout", "");
        engine::Settings::Set("backend.timeout", "");
        engine::Settings::Set(c.key, "0.2");
        auto start = std::chrono::steady_clock::now();
        auto out = Rest("MATCH", ORVEXAPI::Params{{"opponentCount", 2}});
        EXPECT_TRUE(out.failed) << c.key;
        EXPECT_EQ(out.failText, "") << c.key;
        // The limit is 25 times the 0.2 s setting, which leaves room for a slow machine.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0)
            << c.key;
    }
}

TEST_F(OrvexTest, ATimeoutSettingThatIsNotAPositiveNumberFailsWithoutSending) {
    auto& server = StartScripted([](const auto&) { return ScriptedServer::Reply{200, "{}"}; });
    // The values inf and 1e9 are above zero and must be refused as well, so being positive is not
    // enough.
    for (const char* value : {"0", "-1", "soon", "inf", "1e9"}) {
        engine::Settings::Set("backend.timeout", value);
        engine::LogCapture log;
        auto out = Rest("MATCH", ORVEXAPI::Params{{"opponentCount", 2}});
        EXPECT_TRUE(out.failed) << value;
        EXPECT_TRUE(log.Contains("backend.timeout")) << value;
    }
    // The server was up during the whole loop, so an empty list shows that the requests ended
    // before being sent and did not fail on the way.
    EXPECT_EQ(server.OwnRequests().size(), 0u);
}

TEST_F(OrvexTest, PlainHttpToAnotherHostIsRefusedUnlessAllowed) {
    // The address belongs to a block reserved for documentation, so no real host would be reached
    // even if the refusal did not happen.
    engine::Settings::Set("backend.url", "http://192.0.2.1/orvexserver/");  // never contacted
    auto out = Rest("MATCH", ORVEXAPI::Params{{"opponentCount", 2}});
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.failText, "");
}

TEST_F(OrvexTest, RequestsWithTheSameOwnFieldsShareOneCacheFile) {
    // Numbered replies tell a cached answer from a new one. The two calls without a cache time get
    // 1 and 2, the call with 60 s gets 3 and stores it, and the last call must read 3 again with
    // the server's count still at three requests.
    int n = 0;
    auto& server = StartScripted([&n](const auto&) {
        return ScriptedServer::Reply{200, "{\"n\":" + std::to_string(++n) + "}"};
    });
    ORVEXAPI::Params fields{{"tag", "all_main_0"}};
    ORVEXAPI::loginToken("first-token");
    ASSERT_TRUE(Rest("GET_LEADERBOARD", fields).succeeded);
    ASSERT_TRUE(Rest("GET_LEADERBOARD", ORVEXAPI::Params{{"tag", "all_main_1"}}).succeeded);
    EXPECT_EQ(CacheFileCount(), 0) << "useCacheTime -1 never reads the cache, so nothing is written";

    // A caller with a cache time gets a file, whatever the login token.
    ASSERT_TRUE(Rest("GET_LEADERBOARD", fields, 60).succeeded);
    // The key is the hash of the caller's own fields as compact JSON. Type, API key and login
    // token are not part of it, which is why the file still answers after the token changes below.
    std::string key = ORVEXAPI::MD5Hash(R"({"tag":"all_main_0"})");
    EXPECT_TRUE(std::regex_match(key, std::regex("[0-9a-f]{32}")));
    EXPECT_EQ(CacheFileCount(), 1);
    EXPECT_EQ(ORVEXAPI::GetCache(key), "{\"n\":3}");
    ORVEXAPI::loginToken("second-token");

    // The fresh file answers and nothing is sent.
    auto cached = Rest("GET_LEADERBOARD", fields, 60);
    EXPECT_TRUE(cached.succeeded);
    EXPECT_EQ(cached.reply["n"], 3);
    EXPECT_EQ(server.OwnRequests().size(), 3u);
    EXPECT_FALSE(ORVEXAPI::IsExpireCache(key, 60));
    // A key that has no file counts as expired, so a caller can ask this without checking for the
    // file first.
    EXPECT_TRUE(ORVEXAPI::IsExpireCache(ORVEXAPI::MD5Hash("{}x"), 60));
}

TEST_F(OrvexTest, InitDataIsFetchedOnceAndSetsTheServerClock) {
    auto& server = StartScripted([](const auto&) {
        // The date lies in the first days of January on purpose: the previous week's id keeps the
        // year and goes below zero, 2025_-1, and does not turn into a week of 2024.
        return ScriptedServer::Reply{200, R"({"now":"2025-01-03 08:30:00.25+03:30"})"};
    });
    server.AnswerInitData();
    auto first = Await([](auto cb) {
        auto* api = ORVEXAPI::instance();
        api->StartRoutine(api->_GetInitData(std::move(cb)));
    });
    ASSERT_EQ(first.status, ResultStatus::Success);
    EXPECT_TRUE(ORVEXAPI::getInitData);
    // This call's request and the instance's own attempt on its first frame.
    ASSERT_TRUE(Pump([&] { return server.Requests().size() >= 2; }));
    size_t sent = server.Requests().size();
    // Written as given, no zone conversion; the clock runs on from there.
    EXPECT_EQ(ORVEXAPI::PrevWeekId(), "2025_-1");
    // The comparison stops at the hour because the clock is already running. Converted to UTC,
    // 08:30 at +03:30 would be 05:00, so the 08 shows that the offset was ignored.
    EXPECT_EQ(FormatDateTime(ORVEXAPI::serverTime()).substr(0, 13), "2025-01-03T08");

    auto again = Await([](auto cb) {
        auto* api = ORVEXAPI::instance();
        api->StartRoutine(api->_GetInitData(std::move(cb)));
    });
    EXPECT_EQ(again.status, ResultStatus::Success);
    harness.RunFor(20);  // the 8 s retries end at once now
    // This pause is in real time, so that a request sent by mistake could still reach the server
    // before the count is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Requests().size(), sent);
}

// A reply that took long to come (or came after a while offline) names the server's "now":
// the seconds waited before it are not added on top, so the board named is that of "now".
TEST_F(OrvexTest, TheClockStartsFromTheInitDataHoweverLongItTookToArrive) {
    // The instance exists for about 4 s before the reply arrives. Added to 23:59:58, those seconds
    // would give 00:00:02 on 1 February, and the month checked below would be the wrong one.
    ORVEXAPI::instance();
    harness.RunFor(4);  // no server yet: the first attempts fail
    auto& server = StartScripted([](const auto&) {
        return ScriptedServer::Reply{200, R"({"now":"2025-01-31T23:59:58"})"};
    });
    server.AnswerInitData();
    auto st = Await([](auto cb) {
        auto* api = ORVEXAPI::instance();
        api->StartRoutine(api->_GetInitData(std::move(cb)));
    });
    ASSERT_EQ(st.status, ResultStatus::Success);
    // The 18 characters leave out the last digit of the seconds, so 23:59:58 and 23:59:59 both
    // pass.
    EXPECT_EQ(FormatDateTime(ORVEXAPI::serverTime()).substr(0, 18), "2025-01-31T23:59:5");
    EXPECT_EQ(ORVEXAPI::MonthId(), MonthId(CalendarOf(2025, 1, 31))) << "still January's board";
    // Three seconds on from 23:59:58 is past midnight, at 00:00:01 on 1 February, so the month id
    // has to change without a new fetch.
    harness.RunFor(3);
    EXPECT_EQ(ORVEXAPI::MonthId(), MonthId(CalendarOf(2025, 2, 1))) << "the clock runs on from there";
}

// The reply has status 200 and is a JSON object, but its time cannot be parsed. The fetch then
// counts as failed and getInitData stays false, which keeps the retries going.
TEST_F(OrvexTest, InitDataWithoutAClockFailsAndIsRetriedEveryEightSeconds) {
    auto& server = StartScripted([](const auto&) {
        return ScriptedServer::Reply{200, R"({"now":"yesterday"})"};
    });
    server.AnswerInitData();
    auto st = Await([](auto cb) {
        auto* api = ORVEXAPI::instance();
        api->StartRoutine(api->_GetInitData(std::move(cb)));
    });
    EXPECT_EQ(st.status, ResultStatus::Faild);
    EXPECT_FALSE(ORVEXAPI::getInitData);
    // The instance's own attempts: one on its first frame, then one per 8 s of unscaled time.
    ASSERT_TRUE(Pump([&] { return server.Requests().size() >= 2; }));
    // Enough time for the retry at 8 s but not for the next at 16 s, so exactly one more request
    // is due: three with the call above and the first-frame attempt.
    harness.RunFor(8.5f);
    ASSERT_TRUE(Pump([&] { return server.Requests().size() >= 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(OrvexTest, GuestNicknameIsMadeOnceAndKept) {
    std::string name = ORVEXAPI::nickname();
    EXPECT_TRUE(std::regex_match(name, std::regex("میهمان\\.[0-9]{3,6}"))) << name;
    // Both size and substr count bytes, so the cut is right although the Persian letters take two
    // bytes each in UTF-8.
    int number = std::stoi(name.substr(std::string("میهمان.").size()));
    EXPECT_GE(number, 999);
    // The range includes 999 and excludes 999999, so 999 is the one number with three digits.
    EXPECT_LT(number, 999999);
    EXPECT_EQ(ORVEXAPI::nickname(), name);
    Restart();
    EXPECT_EQ(ORVEXAPI::nickname(), name);
}

TEST_F(OrvexTest, NoLogLineShowsTheKeyTheTokenOrTheUrl) {
    auto& backend = StartBackend();
    engine::LogCapture log;
    // The device has no token yet, so this call registers first and the new token passes through
    // the exchanges being logged.
    auto st = Await([](auto cb) { ORVEXAPI::SetNickname("Sara", std::move(cb)); });
    ASSERT_EQ(st.status, ResultStatus::Success);
    std::string token = ORVEXAPI::loginToken();
    ASSERT_NE(token, "NONE");
    // Shows that the exchange was logged at all; with an empty log the loop below would pass
    // without checking anything.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SET_NICKNAME")) << "requests and replies are logged";
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(harfriz_test::kTestApiKey), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(backend.Url()), std::string::npos) << line.text;
    }
}

// A reply nested a few hundred thousand levels deep (well under 1 MB) is an object like any
// other; only its log line leaves it out, since writing it back out would overflow the stack.
TEST_F(OrvexTest, ADeeplyNestedReplyIsTakenAndNotShownInTheLog) {
    // The text comes to 600,006 bytes: 300,000 brackets each way and six characters around them.
    const size_t depth = 300'000;
    std::string deep = "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    StartScripted([&deep](const auto&) { return ScriptedServer::Reply{200, deep}; });
    engine::LogCapture log;
    bool succeeded = false, failed = false;
    auto* api = ORVEXAPI::instance();
    // The callback looks up one key in place and keeps no copy, since copying an nlohmann value
    // recurses once per level.
    auto handle = api->StartRoutine(api->IERestApi(
        "MATCH", ORVEXAPI::Params{{"opponentCount", 2}}, [&](const json& r) { succeeded = r.contains("a"); },
        [&](const std::string&) { failed = true; }, -1, false, false));
    ASSERT_TRUE(Pump([&] { return handle.IsDone(); }));
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "levels deep, not shown"));
}

// A damaged login token or nickname in the store reads as absent: the device registers again
// instead of every request ending without a callback.
TEST_F(OrvexTest, ADamagedTokenOrNicknameCountsAsAbsent) {
    StartBackend();
    fs::create_directories(ORVEXAPI::SaveFolder());
    for (const char* key : {"LOGINTOKEN", "orvex.nickname"}) {
        // A store file is named after its key in Base64, with "/" turned into "_" because a slash
        // would split the path.
        std::string file = engine::Base64Encode(key);
        std::replace(file.begin(), file.end(), '/', '_');
        engine::WriteFileAtomic(ORVEXAPI::SaveFolder() / file, "not base64!");
    }
    Restart();
    auto st = Await([](auto cb) {
        auto* api = ORVEXAPI::instance();
        api->StartRoutine(api->_SetPrefrences("{}", std::move(cb)));
    });
    EXPECT_EQ(st.status, ResultStatus::Success);
    EXPECT_TRUE(ORVEXAPI::isRegisterd());
    EXPECT_TRUE(std::regex_match(ORVEXAPI::nickname(), std::regex("میهمان\\.[0-9]{3,6}")))
        << ORVEXAPI::nickname();
}

TEST_F(OrvexTest, F11WipesTheStoreOnlyWithDeveloperShortcuts) {
    ORVEXAPI::instance();
    for (bool shortcuts : {false, true}) {
        engine::Settings::Set("dev.shortcuts", shortcuts ? "true" : "false");
        // The token is set anew in each pass, so isRegisterd tells whether this key press wiped
        // the store: it stays true with the shortcuts off and turns false with them on.
        ORVEXAPI::loginToken("tok");
        harness.PressKey(engine::Key::F11);
        harness.Step();
        EXPECT_EQ(ORVEXAPI::isRegisterd(), !shortcuts) << "shortcuts " << shortcuts;
    }
}

}  // namespace
