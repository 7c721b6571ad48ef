#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "progress/SessionData.h"
#include "engine/platform/Paths.h"

using namespace harfriz;
using nlohmann::json;

namespace {

json GoodData() {
    return json::parse(R"({
      "title": "t",
      "chapters": [{
        "title": "c1", "background": "", "bgBlur": "", "bgVideo": "", "musicName": "m", "unlockStars": 0,
        "levels": [{
          "title": "l1", "time": 120, "coinPrize": 5, "words": ["ab"],
          "chunks": [{"title": "k1", "words": ["ab", "cd"]}, {"title": "k2", "words": ["ef"]}]
        }, {
          "title": "l2", "time": 120, "coinPrize": 5, "words": [],
          "chunks": [{"title": "k1", "words": ["gh"]}]
        }]
      }]
    })");
}

}  // namespace

TEST(SessionData, ReadsEveryField) {
    auto d = SessionData::LoadText(GoodData().dump(), "levels.json", "y", "Y");
    ASSERT_EQ(d->chapters.size(), 1u);
    const auto& ch = d->chapters[0];
    EXPECT_EQ(ch.musicName, "m");
    EXPECT_EQ(ch.unlockStars, 0);
    ASSERT_EQ(ch.levels.size(), 2u);
    EXPECT_EQ(ch.levels[0].time, 120);
    EXPECT_EQ(ch.levels[0].coinPrize, 5);
    ASSERT_EQ(ch.levels[0].chunks.size(), 2u);
    EXPECT_EQ(ch.levels[0].chunks[0].words, (std::vector<std::string>{"ab", "cd"}));
    // Words are stored as written; the substitution is applied where they are played.
    EXPECT_EQ(ch.levels[0].chunks[1].title, "k2");
}

TEST(SessionData, BadDataNamesTheFileChapterLevelAndChunk) {
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    auto lv0 = [](json& j) -> json& { return j["chapters"][0]["levels"][0]; };
    const Case cases[] = {
        {"missing field", [&](json& j) { lv0(j).erase("time"); }, "levels.json: chapter 1, level 1: field \"time\" is missing"},
        {"wrong type", [&](json& j) { lv0(j)["coinPrize"] = "5"; },
         "levels.json: chapter 1, level 1: field \"coinPrize\" must be a whole number, not string"},
        {"fraction", [&](json& j) { lv0(j)["time"] = 1.5; }, "field \"time\" must be a whole number, not a fraction"},
        {"chapter field", [](json& j) { j["chapters"][0]["bgVideo"] = 3; },
         "levels.json: chapter 1: field \"bgVideo\" must be a string"},
        {"chunk word type", [&](json& j) { lv0(j)["chunks"][1]["words"][0] = 7; },
         "levels.json: chapter 1, level 1, chunk 2: \"words\" entry 1 must be a string"},
        {"no chunks", [](json& j) { j["chapters"][0]["levels"][1]["chunks"] = json::array(); },
         "levels.json: chapter 1, level 2: the level has no chunks"},
        {"equal words", [&](json& j) { lv0(j)["chunks"][0]["words"] = {"ab", "xz", "ab"}; },
         "levels.json: chapter 1, level 1, chunk 1: words 1 and 3 are both \"ab\""},
        {"equal after ye", [&](json& j) { lv0(j)["chunks"][0]["words"] = {"aYb", "ayb"}; },
         "chunk 1: words 1 and 2 are both \"aYb\" after the ye substitution"},
        {"empty chunk", [&](json& j) { lv0(j)["chunks"][1]["words"] = json::array(); },
         "chapter 1, level 1, chunk 2: the chunk has no words"},
        {"only spaces", [&](json& j) { lv0(j)["chunks"][1]["words"] = {"  "}; }, "chunk 2: word 1 \"  \" has no letters"},
        {"negative prize", [&](json& j) { lv0(j)["coinPrize"] = -1; }, "field \"coinPrize\" is -1, outside 0.."},
        {"no levels", [](json& j) { j["chapters"][0]["levels"] = json::array(); }, "chapter 1: the chapter has no levels"},
    };
    for (const Case& c : cases) {
        json j = GoodData();
        c.breakIt(j);
        std::string msg;
        try {
            SessionData::LoadText(j.dump(), "levels.json", "y", "Y");
        } catch (const LevelDataError& e) {
            msg = e.what();
        }
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.name << ": " << msg;
    }
}

TEST(SessionData, BrokenJsonIsReportedWithTheFile) {
    struct Case {
        const char* text;
        const char* start;
    } cases[] = {
        {"{\"title\": ", "levels.json: not valid JSON: parse error"},
        // A number beyond a double, anywhere: refused like any bad text, with its place.
        {"{\"title\": 1e400}", "levels.json: not valid JSON: number overflow parsing '1e400' at line 1, column"},
        {"{\"chapters\": [\n{\"unlockStars\": -1e309}]}", "levels.json: not valid JSON: number overflow parsing '-1e309' at line 2"},
    };
    for (const Case& c : cases) {
        try {
            SessionData::LoadText(c.text, "levels.json");
            ADD_FAILURE() << "no error: " << c.text;
        } catch (const LevelDataError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
        EXPECT_FALSE(SessionData::Check(c.text, "levels.json", "y", "Y").empty());
    }
}

TEST(SessionData, CheckReportsEveryErrorAndOneLetterWarnings) {
    json j = GoodData();
    j["chapters"][0]["levels"][0].erase("title");
    j["chapters"][0]["levels"][1].erase("coinPrize");
    auto issues = SessionData::Check(j.dump(), "f", "y", "Y");
    EXPECT_EQ(issues.size(), 2u);

    j = GoodData();
    j["chapters"][0]["levels"][0]["chunks"][1]["words"] = {"e f", "g"};
    issues = SessionData::Check(j.dump(), "f", "y", "Y");
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].severity, SessionData::Issue::Severity::Warning);
    EXPECT_NE(issues[0].message.find("word 2 \"g\" has one letter"), std::string::npos);
}

TEST(SessionData, CheckLevelRefusesMissingIndicesAndEmptyYe) {
    auto d = SessionData::LoadText(GoodData().dump(), "levels.json", "y", "Y");
    EXPECT_NO_THROW(d->CheckLevel(0, 1, "y", "Y"));
    auto message = [&](int c, int l, const std::string& ye) {
        try {
            d->CheckLevel(c, l, ye, "Y");
        } catch (const LevelDataError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message(1, 0, "y"), "levels.json: chapter 2 does not exist (there are 1)");
    EXPECT_EQ(message(0, 2, "y"), "levels.json: chapter 1: level 3 does not exist (there are 2)");
    EXPECT_EQ(message(0, -1, "y"), "levels.json: chapter 1: level 0 does not exist (there are 2)");
    EXPECT_EQ(message(0, 0, ""), "levels.json: yeFrom is empty");
    // The level's own rules are checked again with the scene's substitution.
    d->chapters[0].levels[0].chunks[0].words = {"ay", "aY"};
    EXPECT_NE(message(0, 0, "y").find("chunk 1: words 1 and 2 are both \"aY\""), std::string::npos);
}

TEST(SessionData, YeSubstitutionReplacesEveryOccurrence) {
    EXPECT_EQ(SessionData::YeSubstitute("\u064A\u0628\u064A", SessionData::kYeFrom, SessionData::kYeTo),
              "\u06CC\u0628\u06CC");
    EXPECT_EQ(SessionData::YeSubstitute("abc", "", "x"), "abc");
    EXPECT_EQ(SessionData::YeSubstitute("aaa", "aa", "b"), "ba");
}

TEST(SessionData, TheShippedLevelsLoad) {
    std::shared_ptr<SessionData> d;
    ASSERT_NO_THROW(d = SessionData::LoadAsset());
    EXPECT_FALSE(d->chapters.empty());
    auto missing = [] {
        try {
            SessionData::LoadFile("/nonexistent/levels.json");
        } catch (const LevelDataError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(missing(), "/nonexistent/levels.json: cannot be read");
}
