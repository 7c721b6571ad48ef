/*
 * Runs the command-line client against a backend server started inside the test and judges it by
 * exit code and printed text. The first test sends its table of commands with one shared set of
 * options, then opens the client's data folder from this process to learn the login token that
 * must not be printed. Row order matters there, because the leaderboard and move rows use scores
 * that earlier rows wrote. The second test needs no server: its arguments are faulty, and it looks
 * for the matching message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/BackendServer.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Paths.h"
#include "store/LeaderboardNames.h"
#include "store/ORVEXAPI.h"
#include "tests/tools/ToolRun.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "0123456789ABCDEF0123456789ABC";

using harfriz_test::ToolRun;

// Runs the command-line client built beside this test program (`errors`: where its errors go).
ToolRun Online(const std::string& args, const char* errors = "2>/dev/null") {
    // By default the client's errors are dropped, so the result holds normal output alone and can
    // be compared exactly.
    return harfriz_test::RunTool("", "harfriz-online", args, errors);
}

TEST(HarfrizOnline, EveryCommandAgainstTheStandInServer) {
    harfriz::server::BackendServer server(harfriz::server::ServerOptions{":memory:", kKey, 0});
    server.Start();
    // The random suffix keeps this run from picking up a token that another run stored.
    fs::path dir = fs::temp_directory_path() / ("harfriz-online-" + std::to_string(std::random_device{}()));
    std::string common =
        "--url " + server.Url() + " --api-key " + kKey + " --data-dir '" + dir.string() + "' --json ";
    std::string allMain = std::to_string(harfriz::LeaderboardHash("all_main_0"));
    // An empty shows matches any output, so those rows leave the wording unchecked. The
    // leaderboard row expects 1500 + 25 = 1525, since Absolute adds to the stored score, and meta1
    // is 0 because the second write named none and replaced the 7.
    struct Case {
        std::string args;
        int code;
        std::string shows;
    } cases[] = {
        {"init", 0, R"("status":"Success","serverTime":")"},
        {"register", 0, R"("registered":true)"},
        {"set-score main 1500 all Override --meta1 7", 0, R"({"status":"Success"})"},
        {"set-score main 25 all Absolute", 0, R"({"status":"Success"})"},
        {"leaderboard main all", 0,
         R"("board":"all_main_0","rows":[{"rank":1,"score":1525,"meta1":0,"meta2":0,)"},
        {"move all_main_0 week_x 500", 0, R"({"status":"Success"})"},
        {"match 2", 0, R"("opponents":[])"},
        {"nickname Sara", 0, R"({"status":"Success"})"},
        {"public-object hello", 0, R"({"status":"Success"})"},
        {"board-name main prevMount --date 2025-01-15", 0, R"("name":"prevMount_main_2025_0")"},
        {"board-name main all", 0, R"("name":"all_main_0")"},
        {"board-id main all", 0, "\"id\":\"" + allMain + "\""},
        {"leaderboard main sometimes", 2, ""},
        {"set-score main lots all Override", 2, ""},
        {"frobnicate", 2, ""},
    };
    for (const auto& c : cases) {
        ToolRun r = Online(common + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.shows), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.find(kKey), std::string::npos) << c.args;
    }
    // The command is well formed, so exit code 1 marks a refusal by the server, distinct from 2
    // for bad usage.
    ToolRun refused = Online("--url " + server.Url() + " --api-key WRONG --data-dir '" + dir.string() +
                             "' public-object x");
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "Faild\n");

    // The token stayed in the client's store and never reached the output.
    {
        // Opening the same data folder makes loginToken() return what the client saved.
        engine::Harness reader(engine::Harness::Options{.dataDir = dir});
        std::string token = harfriz::ORVEXAPI::loginToken();
        // If no token had been saved, the search below would pass while proving nothing.
        EXPECT_NE(token, "NONE");
        EXPECT_EQ(Online(common + "register").out.find(token), std::string::npos);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Bad command lines are usage errors (exit 2) with a message, never an uncaught exception;
// none of these reaches a server.
TEST(HarfrizOnline, BadCommandLinesAreUsageErrors) {
    fs::path file =
        fs::temp_directory_path() / ("harfriz-online-file-" + std::to_string(std::random_device{}()));
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::string common = "--url http://127.0.0.1:9/orvexserver/ --api-key KEY ";
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--data-dir '" + file.string() + "' init", "--data-dir must be a folder"},
        {"--data-dir '" + file.string() + "' board-name main all --date 2025-01-15",
         "--data-dir must be a folder"},
        {"match -1", "COUNT must be 1 or more"},
        {"match 0", "COUNT must be 1 or more"},
        {"match many", "COUNT must be a whole number"},
        {"board-name main all --date 2025-1-5", "--date must be YYYY-MM-DD"},
        {"board-name main all --date", "board-name takes"},
        {"--data-dir", "--data-dir needs a value"},
    };
    for (const auto& c : cases) {
        // The error stream is merged into the output here, because the messages are expected
        // there.
        ToolRun r = Online(common + c.args, "2>&1");
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find("harfriz-online: " + c.says), std::string::npos) << c.args << "\n" << r.out;
    }
    fs::remove(file);
}

}  // namespace
