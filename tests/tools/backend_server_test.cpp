/*
 * Tests the server's request handling inside the test process, mostly without a socket. A request
 * is built by Envelope, encoded by Body and passed to Handle, which returns a status and a JSON
 * body; Respond is the step before it, which finds the form field in a body or query. Most tests
 * first register a player, since the token from that reply is what later requests carry. Databases
 * are in memory, except where a restart has to find the data again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "core/BackendServer.h"
#include "engine/platform/Hash.h"

using harfriz::server::BackendServer;
using harfriz::server::ServerOptions;
using nlohmann::ordered_json;

namespace {

constexpr const char* kKey = "KEY";

// Handle takes the bare Base64 text, so there is no form encoding here.
std::string Body(const ordered_json& envelope) {
    return engine::Base64Encode(envelope.dump());
}

// Adds the common fields to a request's own ones. They are set last and so replace any field of
// the same name; a test that wants a wrong key has to change it afterwards. Passing {} gives a
// null value, which becomes an object at the first assignment.
ordered_json Envelope(const std::string& type, ordered_json own = ordered_json::object(),
                      const std::string& token = "NONE") {
    own["type"] = type;
    own["apikey"] = kKey;
    own["loginToken"] = token;
    own["pakageName"] = "ir.harfriz.game";
    return own;
}

// Registers a device and returns its login token, or "" if the reply has none. It uses EXPECT
// because ASSERT works only in functions that return void.
std::string Register(BackendServer& s, const std::string& device) {
    auto a = s.Handle(Body(Envelope("REGISTER", {{"nickname", "n"}, {"deviceUniqueID", device}})));
    EXPECT_EQ(a.status, 200) << a.body;
    return nlohmann::json::parse(a.body).value("loginToken", "");
}

TEST(BackendServer, RefusesMalformedRequests) {
    BackendServer server(ServerOptions{":memory:", kKey, 0});
    // A valid token lets the cases below fail for the reason they name and not for lack of an
    // account.
    std::string token = Register(server, "d1");
    ordered_json wrongKey = Envelope("GET_INIT_DATA");
    wrongKey["apikey"] = "KEX";
    struct Case {
        const char* what;
        std::string body;
        int status;
    } cases[] = {
        {"not Base64", "***", 400},
        {"Base64 of text", engine::Base64Encode("hello"), 400},
        {"a JSON array", engine::Base64Encode("[1]"), 400},
        {"no type", Body({{"apikey", kKey}, {"loginToken", "NONE"}, {"pakageName", "p"}}), 400},
        {"unknown type", Body(Envelope("DROP_TABLE", {}, token)), 400},
        {"wrong key", Body(wrongKey), 401},
        {"unknown token", Body(Envelope("GET_LEADERBOARD", {{"tag", "t"}}, "nope")), 401},
        {"no token", Body(Envelope("SET_NICKNAME", {{"newNickname", "x"}})), 401},
        {"score as text",
         Body(Envelope("SET_SCORE",
                       {{"tag", "t"}, {"score", "5"}, {"meta1", 0}, {"meta2", 0}, {"mode", "Absolute"}},
                       token)),
         400},
        {"score too large",
         Body(Envelope("SET_SCORE",
                       {{"tag", "t"}, {"score", 1LL << 40}, {"meta1", 0}, {"meta2", 0}, {"mode", "Override"}},
                       token)),
         400},
        {"unknown mode",
         Body(Envelope("SET_SCORE", {{"tag", "t"}, {"score", 5}, {"meta1", 0}, {"meta2", 0}, {"mode", "Add"}},
                       token)),
         400},
        {"no opponent count", Body(Envelope("MATCH", {}, token)), 400},
        {"empty nickname", Body(Envelope("SET_NICKNAME", {{"newNickname", ""}}, token)), 400},
        {"init data", Body(Envelope("GET_INIT_DATA")), 200},
        {"SQL in a tag", Body(Envelope("GET_LEADERBOARD", {{"tag", "t'; DROP TABLE scores; --"}}, token)),
         200},
        {"a board after that", Body(Envelope("GET_LEADERBOARD", {{"tag", "t"}}, token)), 200},
    };
    // The cases run in order on one server: the board request after the SQL tag shows that the tag
    // was taken as plain text and the table still exists. Refusals must be JSON objects too.
    for (const auto& c : cases) {
        auto a = server.Handle(c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_TRUE(nlohmann::json::parse(a.body).is_object()) << c.what;
    }
    // A whole number past 64 bits arrives as a float: refused as too large, not as a fraction.
    for (double score : {1e20, -1e20, 1.5}) {
        // 1e20 is past the 64-bit limit of about 9.2e18 and has no fraction, so it must be
        // reported as out of range; 1.5 must be reported as a fraction.
        auto a = server.Handle(Body(Envelope(
            "SET_SCORE", {{"tag", "t"}, {"score", score}, {"meta1", 0}, {"meta2", 0}, {"mode", "Override"}},
            token)));
        EXPECT_EQ(a.status, 400) << score;
        EXPECT_NE(a.body.find(score == 1.5 ? "fraction" : "out of range"), std::string::npos) << a.body;
    }
}

TEST(BackendServer, AccountsAndBoardsSurviveARestart) {
    std::filesystem::path db = std::filesystem::temp_directory_path() /
                               ("harfriz-server-" + std::to_string(std::random_device{}()) + ".sqlite");
    // Declared outside the block because the first account's token has to outlive its server.
    std::string token;
    {
        // The block destroys this server before the second one opens the same file, which makes it
        // a restart.
        BackendServer server(ServerOptions{db, kKey, 0});
        token = Register(server, "device");
        auto a = server.Handle(Body(
            Envelope("SET_SCORE",
                     {{"tag", "all_main_0"}, {"score", 70}, {"meta1", 3}, {"meta2", 4}, {"mode", "Override"}},
                     token)));
        ASSERT_EQ(a.status, 200) << a.body;
        ASSERT_EQ(server.Handle(Body(Envelope("SET_NICKNAME", {{"newNickname", "سارا"}}, token))).status,
                  200);
    }
    BackendServer again(ServerOptions{db, kKey, 0});
    // The same device registers again and gets a new account, so knowing a device id does not give
    // access to the account made with it.
    std::string second = Register(again, "device");
    EXPECT_NE(second, token) << "a registration never hands out an existing account's token";
    EXPECT_EQ(second.size(), 64u);
    // Asks with the first token, which the new server can know only from the file.
    auto a = again.Handle(Body(Envelope("GET_LEADERBOARD", {{"tag", "all_main_0"}}, token)));
    ASSERT_EQ(a.status, 200);
    auto reply = nlohmann::json::parse(a.body);
    ASSERT_EQ(reply["data"].size(), 1u);
    EXPECT_EQ(reply["data"][0]["score"], 70);
    EXPECT_EQ(reply["data"][0]["meta1"], 3);
    EXPECT_EQ(reply["data"][0]["nickname"], "سارا");
    // The outer account_id is that of the player asking, here also the one player on the board.
    EXPECT_EQ(reply["data"][0]["account_id"], reply["account_id"]);
    std::filesystem::remove(db);
}

}  // namespace

namespace {

// A stop that comes right after the start (Ctrl-C at once, a test that sends nothing) ends
// the server instead of leaving its thread waiting for ever.
TEST(BackendServer, StopsRightAfterStarting) {
    // Repeated because the outcome depends on how far the server's thread has come when Stop is
    // called; one round could miss a bad moment. A failure would show as a hang, not as a failed
    // check.
    for (int i = 0; i < 20; ++i) {
        BackendServer server(ServerOptions{":memory:", kKey, 0});
        EXPECT_GT(server.Start(), 0);
        server.Stop();
    }
}

}  // namespace

namespace {

TEST(BackendServer, FormFieldsAndTheirContentType) {
    using harfriz::server::FormField;
    // The optional tells a field that is absent (nullopt) from one that is present but empty ("").
    struct Case {
        const char* form;
        std::optional<std::string> value;
    } cases[] = {
        {"inputParams=abc", "abc"}, {"x=1&inputParams=a%2Bb%3D&inputParams=second", "a+b="},
        {"inputParams=a+b", "a b"}, {"input%50arams=k", "k"},
        {"inputParams", ""},        {"inputParamsX=1&x=inputParams", std::nullopt},
        {"", std::nullopt},
    };
    // The first of two equal names wins, and names are decoded like values: %50 is 'P', so
    // "input%50arams" matches. In values %2B gives '+' and %3D gives '=', while a bare '+' gives a
    // space. The name must match as a whole, so "inputParamsX" does not count.
    for (const auto& c : cases) EXPECT_EQ(FormField(c.form, "inputParams"), c.value) << c.form;
    // An escape with fewer than two digits, or with one that is not hexadecimal, is an error and
    // not passed through as text.
    for (const char* broken : {"inputParams=%", "inputParams=%4", "inputParams=%G1"})
        EXPECT_THROW(FormField(broken, "inputParams"), std::invalid_argument) << broken;

    // Letter case, parameters after ';' and blanks around the type make no difference.
    for (const char* type :
         {"application/x-www-form-urlencoded", "Application/X-WWW-Form-URLEncoded; charset=UTF-8",
          " application/x-www-form-urlencoded "})
        EXPECT_TRUE(harfriz::server::IsFormType(type)) << type;
    // The type must match in full: one extra letter at the end is enough to refuse it.
    for (const char* type :
         {"", "text/plain", "application/x-www-form-urlencodedX", "multipart/form-data; boundary=x"})
        EXPECT_FALSE(harfriz::server::IsFormType(type)) << type;
}

TEST(BackendServer, TheFormFieldComesFromAFormBodyOrElseTheQuery) {
    BackendServer server(ServerOptions{":memory:", kKey, 0});
    std::string init = Body(Envelope("GET_INIT_DATA"));
    const std::string form = "application/x-www-form-urlencoded";
    struct Case {
        const char* what;
        std::string contentType, body;
        // A multimap, because a query may name the same field more than once.
        std::multimap<std::string, std::string> query;
        int status;
    } cases[] = {
        {"form body", form, "inputParams=" + init, {}, 200},
        {"query", "", "", {{"inputParams", init}}, 200},
        {"body of another type", "text/plain", "inputParams=" + init, {}, 400},
        {"broken escape", form, "inputParams=%zz", {{"inputParams", init}}, 400},
        {"no field", form, "other=1", {}, 400},
    };
    // A broken escape in a form body gives 400 even though the query holds a valid request, so the
    // query does not cover for a bad body. A body of another type is not searched for the field.
    for (const auto& c : cases) {
        auto a = server.Respond(c.contentType, c.body, c.query);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_TRUE(nlohmann::json::parse(a.body).is_object()) << c.what;
    }
}

}  // namespace

namespace {

// However players fill their public objects (16 KB each, of characters the reply must escape),
// a full board and a full match stay under the client's 1 MB limit; an object that would take
// over 8 KB in the reply is listed as an empty text, a smaller one as it is.
TEST(BackendServer, BoardAndMatchRepliesStayUnderTheClientsLimit) {
    BackendServer server(ServerOptions{":memory:", kKey, 0});
    // Escaping makes six characters of each byte, so 16384 bytes become 98304 in a reply. A
    // hundred such objects would take over 9 MB, far past the 1 MB limit.
    std::string heavy(16 << 10, '\x01');  // each written as \u0001 in a reply
    std::string token;
    // The first player has a small object that must come through unchanged, the other hundred have
    // heavy ones. Scores fall from 1000 to 900, so rank follows the order of registration.
    for (int i = 0; i < 101; ++i) {
        token = Register(server, "d" + std::to_string(i));
        std::string object = i == 0 ? std::string("{\"avatar\":3}") : heavy;
        ASSERT_EQ(server.Handle(Body(Envelope("SET_PUBLIC_OBJECT", {{"data", object}}, token))).status, 200);
        // The first nickname mixes characters that need escaping with some that do not; the others
        // are 128 quotes, each of which doubles in the reply.
        std::string nickname = i == 0 ? std::string("سارا\n\x7f\\") : std::string(128, '"');
        ASSERT_EQ(server.Handle(Body(Envelope("SET_NICKNAME", {{"newNickname", nickname}}, token))).status,
                  200);
        ASSERT_EQ(
            server
                .Handle(Body(Envelope(
                    "SET_SCORE",
                    {{"tag", "t"}, {"score", 1000 - i}, {"meta1", 0}, {"meta2", 0}, {"mode", "Override"}},
                    token)))
                .status,
            200);
    }
    auto board =
        server.Handle(Body(Envelope("GET_LEADERBOARD", {{"tag", "t"}}, token)));  // the last one, 101st
    ASSERT_EQ(board.status, 200);
    EXPECT_LT(board.body.size(), size_t{1} << 20);
    // Parsing and dumping again sorts the keys and drops spaces, so the two are equal only if the
    // server wrote sorted keys, no spaces and the same escapes.
    EXPECT_EQ(board.body, nlohmann::json::parse(board.body).dump()) << "written as the JSON writer would";
    auto rows = nlohmann::json::parse(board.body)["data"];
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows[0]["publicObject"], "{\"avatar\":3}");
    EXPECT_EQ(rows[1]["publicObject"], "");
    // Row index 100 is the player asking, whose score of 900 is the lowest.
    EXPECT_EQ(rows[100]["rank"], 101);

    auto match = server.Handle(Body(Envelope("MATCH", {{"opponentCount", 50}}, token)));
    ASSERT_EQ(match.status, 200);
    EXPECT_LT(match.body.size(), size_t{1} << 20);
    EXPECT_EQ(nlohmann::json::parse(match.body)["data"].size(), 50u);
}

// The record of answered requests keeps the latest ones only.
TEST(BackendServer, KeepsARecordOfTheLatestRequestsOnly) {
    BackendServer server(ServerOptions{":memory:", kKey, 0});
    std::string init = Body(Envelope("GET_INIT_DATA"));
    // Goes five past the limit so that old entries have to be dropped; the registration after it
    // adds one more.
    for (size_t i = 0; i < BackendServer::kKeptExchanges + 5; ++i) server.Handle(init);
    std::string token = Register(server, "last");
    auto kept = server.Exchanges();
    EXPECT_EQ(kept.size(), BackendServer::kKeptExchanges);
    // The newest entry is at the back, so this shows that the oldest ones were dropped.
    EXPECT_EQ(kept.back().type, "REGISTER");
}

}  // namespace

namespace {

// A board's reply, byte for byte: keys in order, ties ranked by who got there first, texts
// escaped as the JSON writer escapes them, an over-large object listed as "".
TEST(BackendServer, ABoardReplyIsWrittenByteForByte) {
    BackendServer server(ServerOptions{":memory:", kKey, 0});
    // The players register in this order and get the account ids 1, 2 and 3 seen in the expected
    // reply. The third has the first one's score but sets it later, and its object of 9000
    // characters is over the 8 KB limit.
    struct Player {
        const char* nickname;
        std::string object;
        int score, meta1, meta2;
    } players[] = {
        {"سارا", "{\"avatar\":3}", 70, 3, 4},
        {"a\"b\\c\n\x01\x7f", "", -5, -1, 2147483647},
        {"tie", std::string(9000, 'x'), 70, 0, 0},
    };
    std::string token;
    for (const auto& p : players) {
        token = Register(server, p.nickname);
        // The ASSERT leaves only this lambda, not the test; a failed step is still reported with
        // its request type.
        auto set = [&](const char* type, ordered_json fields) {
            ASSERT_EQ(server.Handle(Body(Envelope(type, fields, token))).status, 200) << type;
        };
        set("SET_NICKNAME", {{"newNickname", p.nickname}});
        set("SET_PUBLIC_OBJECT", {{"data", p.object}});
        set("SET_SCORE",
            {{"tag", "t"}, {"score", p.score}, {"meta1", p.meta1}, {"meta2", p.meta2}, {"mode", "Override"}});
    }
    // token now belongs to the last player, so the outer account_id of the reply is 3.
    auto board = server.Handle(Body(Envelope("GET_LEADERBOARD", {{"tag", "t"}}, token)));
    ASSERT_EQ(board.status, 200);
    EXPECT_EQ(board.body,
              "{\"account_id\":3,\"data\":["
              "{\"account_id\":1,\"meta1\":3,\"meta2\":4,\"nickname\":\"سارا\","
              "\"publicObject\":\"{\\\"avatar\\\":3}\",\"rank\":1,\"score\":70},"
              "{\"account_id\":3,\"meta1\":0,\"meta2\":0,\"nickname\":\"tie\",\"publicObject\":\"\","
              "\"rank\":2,\"score\":70},"
              "{\"account_id\":2,\"meta1\":-1,\"meta2\":2147483647,"
              "\"nickname\":\"a\\\"b\\\\c\\n\\u0001\x7f\",\"publicObject\":\"\",\"rank\":3,\"score\":-5}]}");
    // A board nobody has scored on is not an error: the reply has the same shape with an empty
    // list.
    auto empty = server.Handle(Body(Envelope("GET_LEADERBOARD", {{"tag", "none"}}, token)));
    EXPECT_EQ(empty.body, "{\"account_id\":3,\"data\":[]}");
}

}  // namespace
