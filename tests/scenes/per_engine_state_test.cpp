// The game's class-level fields belong to the engine that runs: whatever one engine sets,
// the next one starts from the field's initial value.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "board/ExtraWordsWindow.h"
#include "board/GameCamera.h"
#include "board/TutorialHelp.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordDB.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/PerEngine.h"
#include "menus/DailyPrizeWindow.h"
#include "menus/DailyPrizeWindowV2.h"
#include "menus/DialogueWindow.h"
#include "menus/FadeSystem.h"
#include "menus/InputTextWindow.h"
#include "menus/InviteWindow.h"
#include "menus/LevelLoader.h"
#include "menus/MainMenuManager.h"
#include "menus/Map.h"
#include "menus/MapPage.h"
#include "menus/MianMenu.h"
#include "menus/ShopWindow.h"
#include "online/AdsManager.h"
#include "online/MyKorvelManager.h"
#include "online/ZANDAR.h"
#include "presentation/AudioManager.h"
#include "presentation/GrandMother.h"
#include "presentation/Rope.h"
#include "progress/GameClass.h"
#include "progress/LocalNotificationManager.h"
#include "progress/ResourcesManager.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;

namespace {

// A field set to a value other than its initial one; `fresh` says it reads as initial again.
struct Row {
    // The key that ties a row to the registry: it is compared with PerEngineNames() and passed to
    // PerEngineHasValue(), so it must match the registered spelling exactly.
    std::string name;
    // Deferred because the table is built before any engine exists, and assigning a field with
    // none running throws.
    std::function<void()> set;
    // Empty for rows from Made(); the test checks for that before each call, since calling an
    // empty std::function throws.
    std::function<bool()> fresh;
};

// For fields whose values compare with ==. Set(GameClass::currentLevel, 5) gives a row that
// assigns 5 when run and counts as fresh once the field equals initial() again. The value must
// differ from the initial one, or the test fails on that row.
template <class T, class V>
Row Set(engine::PerEngine<T>& field, V value) {
    // The field is captured by reference so that the closures act on the real one when they run
    // later; the value is copied because the parameter is gone by then.
    return {field.name(), [&field, value] { field = value; },
            [&field] { return field.Get() == field.initial(); }};
}
// For fields checked by a predicate instead of ==, such as the hooks: two std::function objects
// can't be compared with each other, only tested for being empty.
template <class T, class V, class F>
Row Set(engine::PerEngine<T>& field, V value, F fresh) {
    return {field.name(), [&field, value] { field = value; }, [&field, fresh] { return fresh(field.Get()); }};
}
// Fields that only an object of the engine can fill (a Ref reads empty once its object is
// gone anyway) or that are private: the engine's value is made, and must not carry over.
Row Made(const std::string& name) {
    // The field is reached by its registered name, so a private one needs no access from here.
    // ASSERT_TRUE returns from this lambda alone, so an unknown name is reported and the remaining
    // rows still run. With no predicate, PerEngineHasValue() is the only check on these rows.
    return {name, [name] { ASSERT_TRUE(engine::PerEngineTouch(name)) << name; }, nullptr};
}

// Stands in for an object a raw pointer field names; never reached through.
int notAnObject;
template <class T>
T* Fake() {
    // Only the address matters: it is not null, so it can be told from an empty pointer, and no
    // object has to be built.
    return reinterpret_cast<T*>(&notAnObject);
}

// Building the table neither sets a field nor reads its current value; that waits for the
// closures. A newly registered per-engine field needs a row here, or the comparison of names in
// the test below fails.
std::vector<Row> Rows() {
    auto noHook = [](const auto& f) { return !f; };
    return {
        Set(GrandMother::flag, true),
        Set(Rope::seed, 7),
        Set(AudioManager::aduioFxVolume, 0.5f),
        Set(AudioManager::musicVolume, 0.5f),
        Set(AudioManager::aduioFxActive, false),
        Set(AudioManager::musicActive, false),
        Set(AudioManager::_fadeSpeed, 2.0f),
        Made("AudioManager._p"),
        Set(
            AudioManager::effectSink, [](const AudioManager::Effect&) {}, noHook),
        Made("AudioManager.masterFade_"),
        Set(WordCell::allCells, std::vector<WordCell*>{Fake<WordCell>()}),
        Set(WordCellAnimated::all, std::vector<WordCellAnimated*>{Fake<WordCellAnimated>()}),
        Set(tutorial_help::replay, true),
        Set(WordMaker::p, Fake<WordMaker>()),
        Set(WordDB::_p, Fake<WordDB>()),
        Set(ExtraWordCoinAdder::lastT, 3.0f),
        Set(GameCamera::p, Fake<GameCamera>()),
        Made("DailyPrizeWindow.instance"),
        Made("DailyPrizeWindowV2.instance"),
        Made("InputTextWindow.instance"),
        Made("FadeSystem.instance"),
        Set(MapPage::targetPos, engine::Vector3{1, 2, 3}),
        Set(MianMenu::autoShowMap, true),
        Made("MainMenuManager.instance"),
        Set(
            MainMenuManager::showAdHook, [](int, const std::string&, int) { return true; }, noHook),
        Set(
            MainMenuManager::hideBannerHook, [] {}, noHook),
        Set(LevelLoader::_levelName, std::string("Game")),
        Made("DialogueWindow.instance"),
        Made("DialogueWindow.shown_"),
        Made("Map.instance"),
        Made("InviteWindow.instance"),
        Made("ShopWindow.instance"),
        Set(LocalNotificationManager::notifCode, 4),
        Set(LocalNotificationManager::inited, true),
        Made("ResourcesManager.p"),
        Set(GameClass::currentChapter, 2),
        Set(GameClass::currentLevel, 5),
        Made("ShareResource._p"),
        Made("ZANDAR.p"),
        Set(ZANDAR::zandarConfig, std::optional<ZandarConfig>(ZandarConfig{}),
            [](const auto& c) { return !c.has_value(); }),
        Set(ZANDAR::tappedButton, std::string("btn_get_coin")),
        Set(ZANDAR::todoAfterLogin, std::string("onSaveScoreTapped")),
        Set(ZANDAR::myRewardType, std::string("daily_gift")),
        Made("ZANDAR.mySender"),
        Set(ZANDAR::myArgs, engine::ads::Reward{"daily_rewarded", 3},
            [](const engine::ads::Reward& r) { return r.type.empty() && r.amount == 0; }),
        Set(ZANDAR::collectCoins, 5),
        Set(ZANDAR::_coins, 6),
        Set(ZANDAR::_highscore, 7),
        Set(ZANDAR::getCoinFlag, true),
        Set(ZANDAR::loginCanceld, true),
        Set(MyKorvelManager::shouldEarnRewardByVisitingInterstitial, true),
        Set(MyKorvelManager::showAdCalled, true),
        Set(MyKorvelManager::visitAdReasonCost, 40),
        Set(MyKorvelManager::statoraInited, true),
        Set(MyKorvelManager::rewardedVideoRewarded, true),
        Made("AdsManager.instance"),
        Set(
            AdsManager::videoReadyIndicator, [] {}, noHook),
        Made("ORVEXAPI._instance"),
        Set(ORVEXAPI::_serverTime, AddSeconds(DateTime{}, 3600),
            [](const DateTime& t) { return t == DateTime{}; }),
        Set(ORVEXAPI::timer, 9.0f),
        Set(ORVEXAPI::getInitData, true),
    };
}

// First checks that table and registry match, then fills every field under one engine, restarts,
// and looks for leftovers. All rows are set before the single restart, so the fields are tested
// together.
TEST(PerEngineState, EveryFieldStartsAfreshInTheNextEngine) {
    const std::vector<Row> rows = Rows();
    std::set<std::string> named;
    // insert() returns false in .second when the name is already in the set, which exposes a
    // repeated row.
    for (const Row& r : rows) EXPECT_TRUE(named.insert(r.name).second) << "two rows for " << r.name;
    const auto& registered = engine::PerEngineNames();
    EXPECT_EQ(std::set<std::string>(registered.begin(), registered.end()), named)
        << "every registered field has a row, and every row a field";
    // The set above hides repeats, so the sizes are compared too: a name registered twice would
    // make the list one longer than the set.
    EXPECT_EQ(registered.size(), named.size()) << "each name is registered once";

    // Made only now, as the setters below need a running engine.
    engine::Harness h;
    for (const Row& r : rows) {
        r.set();
        // Shows that the value exists before the restart; without this, its absence afterwards
        // would prove nothing.
        EXPECT_TRUE(engine::PerEngineHasValue(r.name)) << r.name;
        if (r.fresh) {
            // Guards against an empty test: a row that set the initial value would look fresh
            // later even if the field had carried over.
            EXPECT_FALSE(r.fresh()) << r.name << ": the row sets its initial value";
        }
    }
    h.Restart();
    for (const Row& r : rows) {
        // Asked before fresh() reads the field, so the answer can't be affected by that read.
        EXPECT_FALSE(engine::PerEngineHasValue(r.name)) << r.name << " carried over";
        if (r.fresh) {
            EXPECT_TRUE(r.fresh()) << r.name << " kept the last engine's value";
        }
    }
}

// No Harness is made here, so both reading and writing a field must throw rather than yield some
// default.
TEST(PerEngineState, ReadWithNoEngineRunningFailsPlainly) {
    // The cast forces the conversion to int, which is the read under test; the bare name would
    // only refer to the field.
    EXPECT_THROW(static_cast<int>(GameClass::currentChapter), std::logic_error);
    EXPECT_THROW(GameClass::currentChapter = 1, std::logic_error);
}

}  // namespace
