/*
 * Runs level data through its reader and its checks, comparing both the parsed fields and the
 * error texts. Most tests take the valid document from GoodData, damage one place, dump it back to
 * text and pass that in, so parsing and checking both run. LoadText throws LevelDataError when it
 * refuses the data, Check returns its findings as a list, and CheckLevel applies the rules again
 * to one level of data already loaded. Messages count chapters, levels, chunks and words from 1,
 * while the JSON paths and the CheckLevel arguments count from 0.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "progress/SessionData.h"

using namespace harfriz;
using nlohmann::json;

namespace {

// Returned by value, so a test can edit its copy freely. The first level has two chunks and the
// second has one, which lets a test place damage in level 2 or chunk 2 and see that the message
// points there and not at the first entry. The values of time and unlockStars differ from the
// defaults for missing fields (120 against 300, 0 against 10).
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
    // The size checks that guard an index are ASSERTs: a failed one leaves the test before the
    // next line reads past the end of the vector.
    ASSERT_EQ(d->chapters.size(), 1u);
    const auto& ch = d->chapters[0];
    EXPECT_EQ(ch.musicName, "m");
    // A chapter without this field gets 10, so 0 shows that the stored value was read.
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
    // The expected text is searched for anywhere in the message, so a case may give only the part
    // it is about. Cases that spell out "levels.json: chapter 1, ..." pin the whole path to the
    // bad entry as well.
    struct Case {
        const char* name;
        std::function<void(json&)> breakIt;
        const char* expected;
    };
    // The explicit json& return type matters: with a deduced type the lambda would return a copy,
    // and the damage would never reach the document.
    auto lv0 = [](json& j) -> json& { return j["chapters"][0]["levels"][0]; };
    // Some values sit right at a limit. 2147483648 is one more than a 32-bit int holds, and 1e30
    // does not fit 64 bits either. "abcd efgh" has 4 + 1 + 4 = 9 characters, one over the limit of
    // 8, so the inner space counts. The NUL word is built with an explicit length of 3, since a
    // plain literal would end at the zero byte.
    const Case cases[] = {
        {"missing field", [&](json& j) { lv0(j).erase("coinPrize"); },
         "levels.json: chapter 1, level 1: field \"coinPrize\" is missing"},
        {"wrong type", [&](json& j) { lv0(j)["coinPrize"] = "5"; },
         "levels.json: chapter 1, level 1: field \"coinPrize\" must be a whole number, not string"},
        {"fraction", [&](json& j) { lv0(j)["time"] = 1.5; },
         "field \"time\" must be a whole number, not a fraction"},
        {"chapter field", [](json& j) { j["chapters"][0]["bgVideo"] = 3; },
         "levels.json: chapter 1: field \"bgVideo\" must be a string"},
        {"chunk word type", [&](json& j) { lv0(j)["chunks"][1]["words"][0] = 7; },
         "levels.json: chapter 1, level 1, chunk 2: \"words\" entry 1 must be a string"},
        {"no chunks", [](json& j) { j["chapters"][0]["levels"][1]["chunks"] = json::array(); },
         "levels.json: chapter 1, level 2: the level has no chunks"},
        {"equal words",
         [&](json& j) {
             // The equal words are not neighbours: "xz" stands between them, so comparing each
             // word only with the next one would miss the pair.
             lv0(j)["chunks"][0]["words"] = {"ab", "xz", "ab"};
         },
         "levels.json: chapter 1, level 1, chunk 1: words 1 and 3 are both \"ab\""},
        {"equal after ye",
         [&](json& j) {
             // LoadText is called with "y" and "Y", so "ayb" becomes "aYb" and meets the first
             // word. The words differ as written; the clash exists only after the substitution,
             // and the message quotes the substituted form.
             lv0(j)["chunks"][0]["words"] = {"aYb", "ayb"};
         },
         "chunk 1: words 1 and 2 are both \"aYb\" after the ye substitution"},
        {"empty chunk", [&](json& j) { lv0(j)["chunks"][1]["words"] = json::array(); },
         "chapter 1, level 1, chunk 2: the chunk has no words"},
        {"only spaces", [&](json& j) { lv0(j)["chunks"][1]["words"] = {"  "}; },
         "chunk 2: word 1 \"  \" has no letters"},
        {"negative prize", [&](json& j) { lv0(j)["coinPrize"] = -1; },
         "field \"coinPrize\" is -1, outside 0.."},
        {"too large", [&](json& j) { lv0(j)["time"] = 2147483648LL; },
         "level 1: field \"time\" is too large"},
        {"beyond 64 bits", [&](json& j) { lv0(j)["coinPrize"] = 1e30; }, "field \"coinPrize\" is too large"},
        {"far below", [](json& j) { j["chapters"][0]["unlockStars"] = -1e30; },
         "field \"unlockStars\" is too small"},
        // What a board cannot play.
        {"equal without spaces",
         [&](json& j) {
             // An inner space is allowed in a word but does not tell two words apart: "a b"
             // without its space is "ab", the same as word 2.
             lv0(j)["chunks"][0]["words"] = {"a b", "ab"};
         },
         "chunk 1: words 1 and 2 are both \"ab\" once spaces are removed"},
        {"one letter",
         [&](json& j) {
             // The good word "ef" comes first, so the message has to name word 2 and cannot pass
             // by naming the first entry.
             lv0(j)["chunks"][1]["words"] = {"ef", "g"};
         },
         "chapter 1, level 1, chunk 2: word 2 \"g\" has one letter"},
        {"edge space", [&](json& j) { lv0(j)["chunks"][1]["words"] = {"ef "}; },
         "chunk 2: word 1 \"ef \" starts or ends with a space"},
        {"no-break space", [&](json& j) { lv0(j)["chunks"][1]["words"] = {"e\u00A0f"}; },
         "word 1 \"e<U+00A0>f\" has white space other than the ordinary space (U+00A0)"},
        {"tab", [&](json& j) { lv0(j)["chunks"][1]["words"] = {"e\tf"}; },
         "white space other than the ordinary space (U+0009)"},
        {"zwnj", [&](json& j) { lv0(j)["chunks"][1]["words"] = {"e\u200Cf"}; },
         "has a zero-width or direction mark (U+200C)"},
        {"nul", [&](json& j) { lv0(j)["chunks"][1]["words"] = {std::string("e\0f", 3)}; },
         "word 1 \"e<U+0000>f\" has a control character (U+0000)"},
        {"too long", [&](json& j) { lv0(j)["chunks"][1]["words"] = {"abcd efgh"}; },
         "chunk 2: word 1 \"abcd efgh\" has 9 characters, more than the 8"},
        {"too many chunks",
         [&](json& j) {
             // In nlohmann's brace syntax a list of pairs that each start with a string becomes an
             // object, so each inner list is a chunk, while {"ab"} with its single element stays
             // an array. Six chunks is the first count above the limit of 5. Their equal titles
             // and words draw no complaint of their own in the expected text.
             lv0(j)["chunks"] = json::array({{{"title", "k"}, {"words", {"ab"}}},
                                             {{"title", "k"}, {"words", {"ab"}}},
                                             {{"title", "k"}, {"words", {"ab"}}},
                                             {{"title", "k"}, {"words", {"ab"}}},
                                             {{"title", "k"}, {"words", {"ab"}}},
                                             {{"title", "k"}, {"words", {"ab"}}}});
         },
         "chapter 1, level 1: the level has 6 chunks, more than the 5 stars the top bar can show"},
        {"no levels", [](json& j) { j["chapters"][0]["levels"] = json::array(); },
         "chapter 1: the chapter has no levels"},
    };
    for (const Case& c : cases) {
        // A fresh document for each case keeps the damage of one from showing up in the next.
        json j = GoodData();
        c.breakIt(j);
        // Stays empty if nothing is thrown. No expected text is then found in it, so a case that
        // is wrongly accepted fails at the check below without a separate branch.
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
    // A double ends near 1.8e308, so 1e400 and -1e309 both overflow. The second text has a line
    // break before the number, which shows that the reported line is counted and not fixed at 1.
    struct Case {
        const char* text;
        const char* start;
    } cases[] = {
        {"{\"title\": ", "levels.json: not valid JSON: parse error"},
        // A number beyond a double, anywhere: refused like any bad text, with its place.
        {"{\"title\": 1e400}",
         "levels.json: not valid JSON: number overflow parsing '1e400' at line 1, column"},
        {"{\"chapters\": [\n{\"unlockStars\": -1e309}]}",
         "levels.json: not valid JSON: number overflow parsing '-1e309' at line 2"},
    };
    for (const Case& c : cases) {
        try {
            SessionData::LoadText(c.text, "levels.json");
            ADD_FAILURE() << "no error: " << c.text;
        } catch (const LevelDataError& e) {
            // rfind with position 0 can match only at the very start, so this is a prefix test:
            // the file name must open the message. What the parser adds after the prefix is left
            // open.
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
        // Check has to hand back the same kind of failure as an entry in its list; an exception
        // escaping from it would fail the test.
        EXPECT_FALSE(SessionData::Check(c.text, "levels.json", "y", "Y").empty());
    }
}

// The game reads every level and checks the words of the one it opens: a level with bad
// words does not keep the others from being played, and is refused with the same message.
TEST(SessionData, WordRulesCanWaitUntilTheLevelIsPlayed) {
    json j = GoodData();
    // Nine characters, one over the limit, in the second level only. The first level stays
    // playable.
    j["chapters"][0]["levels"][1]["chunks"][0]["words"] = {"abcd efgh"};
    const std::string text = j.dump(), expected = "chapter 1, level 2, chunk 1: word 1";
    // Keeps the message of the immediate check, to be compared in full with the one CheckLevel
    // gives later.
    std::string now;
    try {
        SessionData::LoadText(text, "levels.json", "y", "Y");
    } catch (const LevelDataError& e) {
        now = e.what();
    }
    EXPECT_NE(now.find(expected), std::string::npos) << now;

    std::shared_ptr<SessionData> d;
    ASSERT_NO_THROW(
        d = SessionData::LoadText(text, "levels.json", "y", "Y", SessionData::WordRules::WhenPlayed));
    // Indices count from 0, so this is the good level 1; the bad words of its neighbour must not
    // matter here.
    EXPECT_NO_THROW(d->CheckLevel(0, 0, "y", "Y"));
    try {
        d->CheckLevel(0, 1, "y", "Y");
        ADD_FAILURE() << "the bad level was not refused";
    } catch (const LevelDataError& e) {
        // The whole text must match, so deferring the check loses neither the file name nor the
        // position.
        EXPECT_EQ(e.what(), now);
    }
    // What is wrong with the data as a whole still stops the read.
    j["chapters"][0]["levels"] = json::array();
    EXPECT_THROW(SessionData::LoadText(j.dump(), "levels.json", "y", "Y", SessionData::WordRules::WhenPlayed),
                 LevelDataError);
}

TEST(SessionData, CheckReportsEveryError) {
    json j = GoodData();
    // The two missing fields are in different levels. LoadText would stop with an exception, while
    // Check must go on past the first error to find the second.
    j["chapters"][0]["levels"][0].erase("title");
    j["chapters"][0]["levels"][1].erase("coinPrize");
    auto issues = SessionData::Check(j.dump(), "f", "y", "Y");
    EXPECT_EQ(issues.size(), 2u);

    j = GoodData();
    // Two of the three words break a rule: "g" has one letter, and the last holds the zero-width
    // mark U+200D. "e f" has only an inner space, which is allowed, hence two issues and not
    // three.
    j["chapters"][0]["levels"][0]["chunks"][1]["words"] = {"e f", "g", "h\u200D"};
    issues = SessionData::Check(j.dump(), "f", "y", "Y");
    ASSERT_EQ(issues.size(), 2u);
    for (const auto& i : issues) EXPECT_EQ(i.severity, SessionData::Issue::Severity::Error) << i.message;
}

TEST(SessionData, AWordReadInsideAnotherOfItsChunkIsWarnedAboutAndPlays) {
    json j = GoodData();
    // A reference into j, so the edits below change the document that is dumped afterwards.
    auto& chunks = j["chapters"][0]["levels"][0]["chunks"];
    chunks[0]["words"] = {"xabz", "ab", "cd"};  // "ab" inside "xabz"
    // "ef" read backwards in "qfex"; "ab" of the other chunk inside "xabx" is never on this board.
    chunks[1]["words"] = {"ef", "qfex", "xabx"};
    const auto issues = SessionData::Check(j.dump(), "f", "y", "Y");
    std::vector<std::string> warnings;
    for (const auto& i : issues) {
        EXPECT_EQ(i.severity, SessionData::Issue::Severity::Warning) << i.message;
        warnings.push_back(i.message);
    }
    // Comparing the whole list also fixes the order, chunk by chunk, and proves that the "ab" in
    // "xabx" added no third warning.
    EXPECT_EQ(
        warnings,
        (std::vector<std::string>{
            "f: chapter 1, level 1, chunk 1: word 2 \"ab\" can be read inside word 1 \"xabz\"; a player "
            "who spells it there breaks the longer word up",
            "f: chapter 1, level 1, chunk 2: word 1 \"ef\" can be read inside word 2 \"qfex\" backwards; "
            "a player who spells it there breaks the longer word up"}));

    // The game plays such a level and tells the developer.
    engine::LogCapture log;
    std::shared_ptr<SessionData> d;
    ASSERT_NO_THROW(d = SessionData::LoadText(j.dump(), "f", "y", "Y"));
    EXPECT_NO_THROW(d->CheckLevel(0, 0, "y", "Y"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "word 2 \"ab\" can be read inside word 1 \"xabz\""));
    // The count covers LoadText and CheckLevel together: two warnings for the two word pairs, not
    // two from each call.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
}

TEST(SessionData, FieldsWithDefaultsMayBeLeftOut) {
    json j = GoodData();
    j.erase("title");
    // A level's title and coinPrize are not among the optional fields: leaving either out is an
    // error, as CheckReportsEveryError shows.
    for (const char* f : {"background", "bgBlur", "bgVideo", "musicName", "unlockStars"})
        j["chapters"][0].erase(f);
    j["chapters"][0]["levels"][0].erase("time");
    j["chapters"][0]["levels"][0].erase("words");
    auto d = SessionData::LoadText(j.dump(), "levels.json", "y", "Y");
    EXPECT_EQ(d->chapters[0].musicName, "");
    // Both defaults differ from what GoodData holds (0 stars, 120 for the time), so a value left
    // over from the document would be noticed.
    EXPECT_EQ(d->chapters[0].unlockStars, 10);
    EXPECT_EQ(d->chapters[0].levels[0].time, 300);
    EXPECT_TRUE(d->chapters[0].levels[0].words.empty());
}

TEST(SessionData, AFolderOrAMissingFileCannotBeRead) {
    // Returns an empty string when nothing is thrown, which then fails the comparison with the
    // expected message.
    auto message = [](const std::filesystem::path& p) {
        try {
            SessionData::LoadFile(p);
        } catch (const LevelDataError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message("/nonexistent/levels.json"),
              "'/nonexistent/levels.json' cannot be read: No such file or directory");
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_EQ(message(dir), "'" + dir.string() + "' is a folder, not a file");
    // The device exists and yields zero bytes without end, so it has to be refused by its kind,
    // before any attempt to read it to the end.
    EXPECT_EQ(message("/dev/zero"), "'/dev/zero' is not a regular file (a pipe, a device or a socket)");
}

TEST(SessionData, CheckLevelRefusesMissingIndicesAndEmptyYe) {
    auto d = SessionData::LoadText(GoodData().dump(), "levels.json", "y", "Y");
    // Index 1 is the last level of the chapter, so the upper bound is tested from both sides: 1
    // passes here and 2 is refused below.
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
    // The message shows index + 1: index 2 is reported as level 3, and -1 as level 0.
    EXPECT_EQ(message(0, 2, "y"), "levels.json: chapter 1: level 3 does not exist (there are 2)");
    EXPECT_EQ(message(0, -1, "y"), "levels.json: chapter 1: level 0 does not exist (there are 2)");
    EXPECT_EQ(message(0, 0, ""), "levels.json: yeFrom is empty");
    // The level's own rules are checked again with the scene's substitution.
    d->chapters[0].levels[0].chunks[0].words = {"ay", "aY"};
    // The words were changed after loading, so CheckLevel must look at the current data and not at
    // an earlier verdict. With "y" turned into "Y", "ay" becomes "aY" and equals word 2.
    EXPECT_NE(message(0, 0, "y").find("chunk 1: words 1 and 2 are both \"aY\""), std::string::npos);
}

TEST(SessionData, YeSubstitutionReplacesEveryOccurrence) {
    // The letter to replace, U+064A, stands at both ends and becomes U+06CC twice; the U+0628
    // between them stays.
    EXPECT_EQ(SessionData::YeSubstitute("\u064A\u0628\u064A", SessionData::kYeFrom, SessionData::kYeTo),
              "\u06CC\u0628\u06CC");
    // An empty search text matches at every position, so it has to be handled apart: the input
    // comes back unchanged.
    EXPECT_EQ(SessionData::YeSubstitute("abc", "", "x"), "abc");
    // Matches are taken from the left without overlap: the first two letters become "b" and the
    // single "a" left over no longer matches, giving "ba".
    EXPECT_EQ(SessionData::YeSubstitute("aaa", "aa", "b"), "ba");
}

TEST(SessionData, TheShippedLevelsLoad) {
    std::shared_ptr<SessionData> d;
    // An ASSERT, because d stays null if the load throws and the next line dereferences it.
    ASSERT_NO_THROW(d = SessionData::LoadAsset());
    EXPECT_FALSE(d->chapters.empty());
}
