// The desktop game's command line: what it refuses before anything starts.
#include "Options.h"

#include <gtest/gtest.h>

using harfriz::app::ParseOptions;

// Without a window nobody can close the game, so headless mode is refused unless a limit is given.
// A limit of 0 frames is still a limit and passes, while the empty command line is accepted
// because only headless runs need one.
TEST(Options, HeadlessNeedsSomethingThatEndsTheRun) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--headless"}, false},
        {{"--headless", "--verbose"}, false},
        {{"--headless", "--frames", "10"}, true},
        {{"--headless", "--autoplay", "2"}, true},
        {{"--headless", "--frames", "0"}, true},
        {{}, true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = ParseOptions(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << testing::PrintToString(c.args);
        if (!c.ok) {
            EXPECT_EQ(error, "--headless needs --frames N or --autoplay N");
        }
    }
}

TEST(Options, VerboseEchoesTheLog) {
    std::string error;
    auto o = ParseOptions({"--verbose", "--headless", "--autoplay", "1"}, error);
    ASSERT_TRUE(o.has_value()) << error;
    EXPECT_TRUE(o->verbose);
    // The same arguments without the flag show that verbose is off by default.
    EXPECT_FALSE(ParseOptions({"--headless", "--autoplay", "1"}, error)->verbose);
}
