// The level tool's solver and figures: a level the bot cannot win with every star is
// reported as such (with the seeds that failed), a fair one is won, and the figures count
// letters the way the board does.
#include <gtest/gtest.h>

#include "Solver.h"
#include "Stats.h"
#include "progress/SessionData.h"

using namespace harfriz;
using namespace harfriz::levels;

namespace {

// One chapter, one level of two chunks; the clock is the level's only variable.
std::shared_ptr<SessionData> TwoChunks(int seconds) {
    return SessionData::LoadText(R"({"chapters": [{"title": "c", "levels": [{"title": "l", "time": )" +
                                     std::to_string(seconds) + R"(, "coinPrize": 1,
        "chunks": [{"title": "a", "words": ["سیب", "موز"]}, {"title": "b", "words": ["در", "میز"]}]}]}]})",
                                 "fixture.json");
}

}  // namespace

TEST(LevelSolver, AClockTooShortIsNotWonWithEveryStar) {
    // The bot needs about a second a word and the next chunk comes 1.2 s after the first.
    auto data = TwoChunks(2);
    LevelReport r = SolveLevel(data, 0, 0, 2);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_FALSE(r.allStars());
    for (const SeedRun& s : r.runs) {
        EXPECT_FALSE(s.won);
        EXPECT_LT(s.stars, 2);
        EXPECT_EQ(s.maxStars, 2);
    }
    const std::string line = r.Line(*data);
    EXPECT_NE(line.find("chapter 1, level 1 \"l\": NOT WON with every star on 0 of 2 seeds"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find("seed 1: "), std::string::npos) << line;
    EXPECT_NE(line.find("not finished"), std::string::npos) << line;
}

TEST(LevelSolver, AFairLevelIsWonOnEverySeedWithItsMovesAndTime) {
    auto data = TwoChunks(120);
    LevelReport r = SolveLevel(data, 0, 0, 2);
    ASSERT_TRUE(r.allStars()) << r.Line(*data);
    for (const SeedRun& s : r.runs) {
        EXPECT_EQ(s.stars, 2);
        EXPECT_GE(s.moves, 4);  // one drag a word at least
        EXPECT_GT(s.seconds, 0);
        EXPECT_LT(s.seconds, 120);
        EXPECT_GE(s.tallestColumn, 2);
        EXPECT_GE(s.answerLines, 1);
    }
    EXPECT_NE(r.Line(*data).find("won with every star on 2 of 2 seeds, stars 2 of 2"), std::string::npos)
        << r.Line(*data);
}

TEST(LevelFigures, CountLettersWithoutSpacesAndScaleWithTheClock) {
    SessionData::LevelData lv;
    lv.time = 120;
    lv.chunks = {{"a", {"ab", "c de"}}, {"b", {"سیب"}}};
    LevelFigures f = Figures(lv);
    EXPECT_EQ(f.chunks, 2);
    EXPECT_EQ(f.words, 3);
    EXPECT_EQ(f.letters, 8);
    EXPECT_EQ(f.longest, 3);
    EXPECT_DOUBLE_EQ(f.lettersPerMinute, 4);
    EXPECT_DOUBLE_EQ(f.lettersPerChunk, 4);
    EXPECT_DOUBLE_EQ(f.difficulty, 1.6);
    lv.time = 60;  // half the time, twice the difficulty
    EXPECT_DOUBLE_EQ(Figures(lv).difficulty, 3.2);
}
