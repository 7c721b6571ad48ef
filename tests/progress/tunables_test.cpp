/*
 * Follows the game's adjustable numbers and texts from JSON to their users. Tunables::Parse starts
 * from built-in defaults, replaces what the text names and throws TunablesError with the path of a
 * bad entry. Tunables::Shipped gives the values of the shipped file, and ShareResource carries
 * them on a scene object that survives scene loads. The last test goes through StartGame, where a
 * bad file must stop the start with a logged error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backend/headless/Harness.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "progress/ShareResource.h"
#include "scenes/Scenes.h"

using namespace harfriz;

TEST(TunablesTest, DefaultsWhenTheFileNamesNothing) {
    Tunables t = Tunables::Parse("{}", "t.json");
    EXPECT_EQ(t.extraWordCoins, 50);
    EXPECT_EQ(t.endLevelEarnCoin, 50);
    EXPECT_EQ(t.videoEarnCoin, 50);
    EXPECT_EQ(t.invitePrizeCoin, 300);
    EXPECT_EQ(t.minDailyCoin, 25);
    EXPECT_EQ(t.maxDailyCoin, 200);
    EXPECT_EQ(t.rearrangeCost, 50);
    EXPECT_EQ(t.lightCost, 75);
    EXPECT_EQ(t.magCost, 100);
    EXPECT_EQ(t.inviteText, "");  // the string table's invitation text
    EXPECT_EQ(t.eachStarTime, 10);
    EXPECT_TRUE(t.LoadingTips.empty());
}

// A key that starts with "//" serves as a note and is skipped. Any other unknown key is refused:
// BadEntriesAreNamed shows "magcost" failing on its letter case alone.
TEST(TunablesTest, OverridesReplaceOnlyWhatTheyName) {
    Tunables t = Tunables::Parse(R"({"magCost": 120, "// note": "skipped", "eachStarTime": 7,
        "LoadingTips": ["یک", "دو"],
        "dailyReward_day3": [{"Type": "Lamp", "Count": 2}],
        "timeScoreGradient": {"colorKeys": [{"time": 0, "color": "#ff0000"}, {"time": 1, "color": "#00ff00"}]}})",
                                 "t.json");
    EXPECT_EQ(t.magCost, 120);
    EXPECT_EQ(t.lightCost, 75);
    EXPECT_EQ(t.eachStarTime, 7);
    EXPECT_EQ(t.LoadingTips, (std::vector<std::string>{"یک", "دو"}));
    ASSERT_EQ(t.DailyRewards(3).size(), 1u);
    EXPECT_EQ(t.DailyRewards(3)[0], (Tunables::DailyRewardItem{Tunables::DailyRearadType::Lamp, 2}));
    // The reward keys used here run from day 1 to day 5. Asking for day 6 gives an empty list and
    // no error.
    EXPECT_TRUE(t.DailyRewards(6).empty());
    // Halfway between red (1, 0, 0) at 0 and green (0, 1, 0) at 1, red has fallen to 0.5 and green
    // has risen to 0.5.
    engine::Color mid = t.timeScoreGradient.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-4);
    EXPECT_NEAR(mid.g, 0.5f, 1e-4);
}

TEST(TunablesTest, BadEntriesAreNamed) {
    // Two cases need more than one entry to be looked at. A minDailyCoin of 300 is refused only
    // against the default maxDailyCoin of 200, so the limits are compared after the defaults are
    // filled in. With two negative costs, the message spells out one problem and counts the other.
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {"[1]", "t.json: the file: must hold one JSON object"},
        {"{\"magCost\": 1", "t.json: not valid JSON"},
        {"{\"magCost\": 1e400}", "t.json: not valid JSON (number overflow parsing '1e400' at line 1, column"},
        {"{\"LoadingTips\": [\"a\"],\n \"x\": -1e309}", "number overflow parsing '-1e309' at line 2"},
        {R"({"magcost": 1})", "t.json: magcost: is not a tunable of the game"},
        {R"({"lightCost": -5})", "t.json: lightCost: must be from 0"},
        {R"({"lightCost": 2.5})", "lightCost: must be a whole number, not a fraction"},
        {R"({"eachStarTime": 0})", "eachStarTime: must be from 1"},
        {R"({"LoadingTips": []})", "LoadingTips: must hold at least one text"},
        {R"({"LoadingTips": ["ok", 3]})", "LoadingTips[1]: must be a string"},
        {R"({"notifTitles": ["ok", "  "]})", "notifTitles[1]: must not be empty"},
        {R"({"dailyReward_day2": [{"Type": "Gem", "Count": 1}]})",
         "dailyReward_day2[0].Type: must be \"Magnifire\""},
        {R"({"dailyReward_day5": [{"Type": "Coin", "Count": 0}]})",
         "dailyReward_day5[0].Count: must be from 1"},
        {R"({"dailyReward_day1": [{"Type": "Coin"}]})", "dailyReward_day1[0]: member \"Count\" is missing"},
        {R"({"dailyReward_day4": []})", "dailyReward_day4: must hold at least one reward"},
        {R"({"timeScoreGradient": {"colorKeys": [{"time": 0, "color": "red"}]}})",
         "timeScoreGradient.colorKeys[0].color: must be a colour"},
        {R"({"timeScoreGradient": {"alphaKeys": [{"time": 2, "alpha": 1}]}})",
         "timeScoreGradient.alphaKeys[0].time: must be from 0 to 1"},
        {R"({"minDailyCoin": 300})", "minDailyCoin: (300) is above maxDailyCoin (200)"},
        {R"({"magCost": -1, "lightCost": -1})", "(and 1 more problems)"},
    };
    for (const auto& c : cases) {
        try {
            Tunables::Parse(c.json, "t.json");
            // Reached only if Parse returned normally; the failure is recorded without an
            // exception, so the catch below does not swallow it.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const TunablesError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

TEST(TunablesTest, ShippedFileIsCompleteForEveryReader) {
    engine::Harness h;
    const Tunables& t = Tunables::Shipped();
    EXPECT_GE(t.LoadingTips.size(), 5u);
    EXPECT_FALSE(t.notifTitles.empty());
    EXPECT_FALSE(t.notifMessages.empty());
    // Each of the five days needs a reward in the shipped file, since a day without one would give
    // the player an empty list.
    for (int day = 1; day <= 5; ++day) EXPECT_FALSE(t.DailyRewards(day).empty()) << day;
    EXPECT_FALSE(t.timeScoreGradient.colorKeys().empty());
    // Running out of time reads differently from a full clock.
    EXPECT_NE(t.timeScoreGradient.Evaluate(0), t.timeScoreGradient.Evaluate(1));
}

TEST(ShareResourceTest, OneInstanceKeptAcrossLoads) {
    engine::Harness h;
    // Neither scene makes a ShareResource, so the one found below must come from instance()
    // itself.
    engine::SceneManager::Register("A", [] { engine::CreateObject("a"); });
    engine::SceneManager::Register("B", [] { engine::CreateObject("b"); });
    h.LoadScene("A");
    ShareResource* s = ShareResource::instance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sceneObject().name(), "ShareResource");
    EXPECT_TRUE(s->sceneObject().keptAcrossLoads());
    EXPECT_FALSE(s->LoadingTips.empty()) << "the template carries the shipped tunables";
    h.LoadScene("B");
    // The same pointer after the load means that the object was carried over and not built again;
    // the count of 1 below rules out a second copy beside it.
    EXPECT_EQ(ShareResource::instance(), s);
    EXPECT_EQ(h.world().FindObjectsOfType<ShareResource>().size(), 1u);
}

TEST(ShareResourceTest, AnObjectNamedShareResourceIsTakenAsItIs) {
    engine::Harness h;
    auto* o = h.world().Create("ShareResource");
    auto* mine = o->AddComponent<ShareResource>();
    // Differs from the default of 100, so the checks would notice if instance() filled a
    // ready-made component with other values.
    mine->magCost = 7;
    EXPECT_EQ(ShareResource::instance(), mine);
    EXPECT_EQ(ShareResource::instance()->magCost, 7);
}

TEST(TunablesTest, ABadShippedFileStopsTheGameWithItsEntryNamed) {
    engine::Harness h;
    std::filesystem::path dir = h.dataDir() / "assets";
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the text is written out to disk before StartGame
        // reads it.
        std::ofstream f(dir / "tunables.json");
        f << R"({"magCost": -3})";
    }
    engine::Paths::SetAssetsFolderOverride(dir);
    // A bad file shows up as a false result and a log entry, not as an exception.
    bool started = StartGame({});
    // The override is set by a static call and not on the harness, so it is lifted before the
    // checks; otherwise later code would go on looking in this folder.
    engine::Paths::SetAssetsFolderOverride({});
    EXPECT_FALSE(started);
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Error, "cannot start: tunables.json: magCost: must be from 0"));
}
