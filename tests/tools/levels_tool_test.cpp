// The level tool's solver, figures and editing checks: a level the bot cannot win with every
// star is reported as such (with the seeds that failed), a fair one is won, the figures count
// letters the way the board does, and the editing faults of a file are named once each.
#include <gtest/gtest.h>

#include <sstream>

#include "Editing.h"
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

TEST(LevelEditing, TitlesThatGiveAWordAway) {
    struct Case {
        const char* title;
        const char* word;
        bool givesAway;
    } cases[] = {
        {"آسمان", "آسمان", true},                 // the title is the word
        {"آسمان شب", "شب", true},                 // one of the title's words, even a short one
        {"ماه‌های سال", "ماه", true},  // ZWNJ parts count as words
        {"درختان", "درخت", true},                 // three letters or more: any part of the title
        {"شب یلدا", "شب یلدا", true},             // a word with a space
        {"دریا", "در", false},                    // a short word inside a title word is no answer
        {"پرندگان", "قو", false},
        {"آشپزخانه", "آشپزخانه بزرگ", false},  // the word is longer than the title
        {"میوه", "سیب", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleGivesAway(c.title, c.word), c.givesAway) << c.title << " / " << c.word;
}

namespace {

// Two chapters of two levels; each named fault appears once.
std::shared_ptr<SessionData> Faulty() {
    return SessionData::LoadText(R"({"chapters": [
      {"title": "c1", "levels": [
        {"title": "a", "time": 100, "coinPrize": 1, "chunks": [{"title": "رنگ", "words": ["سبز", "زرد", "آبی", "سفید"]}]},
        {"title": "b", "time": 100, "coinPrize": 1, "chunks": [{"title": "میوه‌ها", "words": ["سیب", "موز", "انار", "هلو"]}]}]},
      {"title": "c2", "levels": [
        {"title": "c", "time": 50, "coinPrize": 1, "chunks": [{"title": "رنگ‌ها", "words": ["سبز", "زرد", "آبی", "سیاه"]}]},
        {"title": "d", "time": 40, "coinPrize": 1, "chunks": [{"title": "خانه", "words": ["سبز", "در", "میز", "خانه"]}]}]}]})",
                                 "faulty.json");
}

size_t Count(const std::vector<SessionData::Issue>& issues, const std::string& part) {
    size_t n = 0;
    for (const auto& i : issues) n += i.message.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(LevelEditing, WarnsOfGivenAwayTitlesRecycledChunksOverusedWordsAndDips) {
    auto data = Faulty();
    const auto issues = EditingIssues(*data);
    for (const auto& i : issues) EXPECT_EQ(i.severity, SessionData::Issue::Severity::Warning);
    // Chapter 2, level 2's title is one of its words.
    EXPECT_EQ(Count(issues, "chapter 2, level 2, chunk 1: the title \"خانه\" gives away its word \"خانه\""),
              1u);
    // Three of four colours shared: the second colour chunk is a recycled first one.
    EXPECT_EQ(
        Count(issues, "chapter 1, level 1, chunk 1: shares 3 of its words with chapter 2, level 1, chunk 1"),
        1u);
    EXPECT_EQ(Count(issues, "shares"), 1u) << "two of four shared is half, not more";
    // سبز stands in three chunks, which is allowed; a fourth would not be.
    EXPECT_EQ(Count(issues, "is used in"), 0u);
    // Each level at least as hard as the one before it, chapter 2 harder on average than 1.
    EXPECT_EQ(Count(issues, "difficulty"), 0u);
    EXPECT_EQ(issues.size(), 2u);

    data->chapters[1].levels[0].chunks[0].words.back() = "سبز";  // a repeat inside a chunk counts once
    data->chapters[1].levels[1].time = 9000;                     // level d far easier than c
    data->chapters[0].levels[0].chunks.push_back({"چیز", {"سبز", "قند"}});
    const auto more = EditingIssues(*data);
    EXPECT_EQ(
        Count(more,
              "the word \"سبز\" is used in 4 chunks, more than 3: chapter 1, level 1, chunk 1 \"رنگ\";"),
        1u);
    EXPECT_EQ(Count(more, "chapter 2, level 2: difficulty"), 1u);
    EXPECT_EQ(Count(more, "chapter 2: difficulty"), 1u) << "chapter 2 is now easier on average than 1";
}

TEST(LevelEditing, ASmallDipIsAllowed) {
    auto data = Faulty();
    auto& second = data->chapters[1].levels[1];
    const double before = Figures(data->chapters[1].levels[0]).difficulty;
    // Find the clock that puts the second level just inside the margin, then just outside.
    while (Figures(second).difficulty >= before * (1 - kDipMargin)) second.time += 1;
    EXPECT_EQ(Count(EditingIssues(*data), "chapter 2, level 2: difficulty"), 1u);
    second.time -= 1;
    EXPECT_EQ(Count(EditingIssues(*data), "chapter 2, level 2: difficulty"), 0u);
}

TEST(LevelStatsChart, OneRowPerLevelWithItsFigureAndTheDipsMarked) {
    auto data = Faulty();
    data->chapters[0].levels[0].time = 50;    // as hard as chapter 2's first level
    data->chapters[1].levels[1].time = 9000;  // a dip, and chapter 2 easier on average
    const std::string chart = CurveChart(*data, 20);
    std::vector<std::string> rows;
    std::istringstream in(chart);
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 5u) << chart;  // a heading and four levels
    const char* labels[] = {"  1.1  ", "  1.2  ", "  2.1  ", "  2.2  "};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i + 1].rfind(labels[i], 0), 0u) << rows[i + 1];
        char figure[16];
        std::snprintf(figure, sizeof figure, "%.1f", Figures(data->chapters[i / 2].levels[i % 2]).difficulty);
        EXPECT_NE(rows[i + 1].find(figure), std::string::npos) << rows[i + 1];
    }
    // The hardest level fills the width; the dip and the easier chapter are marked.
    std::string full;
    for (int i = 0; i < 20; ++i) full += "█";
    EXPECT_EQ(rows[3].find(full), 7u) << rows[3];
    EXPECT_EQ(rows[3].find('<'), std::string::npos);
    EXPECT_NE(rows[4].find(" <"), std::string::npos) << rows[4];
    EXPECT_NE(rows[4].find("on average <<"), std::string::npos) << rows[4];
    EXPECT_NE(rows[2].find("on average"), std::string::npos) << "each chapter's last row has its average";
}
