// The menu scene walked in the headless engine: start-up decisions, the chapter map and
// the chapter list, driven by the pointer where the player would use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/ChapterWindow.h"
#include "menus/LevelLoader.h"
#include "menus/MainPage.h"
#include "menus/Map.h"
#include "menus/MapPage.h"
#include "menus/MianMenu.h"
#include "menus/UILevelSlot.h"
#include "presentation/AudioManager.h"
#include "presentation/Farsi.h"
#include "presentation/GrandMother.h"
#include "progress/GameClass.h"
#include "progress/PlayOrder.h"
#include "progress/ResourcesManager.h"
#include "progress/SessionData.h"
#include "scenes/MenuScene.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "tests/core/LogLines.h"
#include "text/Strings.h"

using namespace harfriz;
using engine::SceneManager;

namespace {

// Chapters of the given level counts; level l of each has time 60 + l and l + 2 chunks.
std::shared_ptr<SessionData> Chapters(const std::vector<int>& levels, int unlockStars = 10) {
    auto d = std::make_shared<SessionData>();
    d->source = "test";
    for (size_t c = 0; c < levels.size(); ++c) {
        SessionData::ChapterData ch;
        // The threshold grows with the chapter index: with the default of 10, three chapters ask
        // for 0, 10 and 20 stars, so the first asks for none. Tests that want a locked second
        // chapter simply leave the star count below 10.
        ch.unlockStars = unlockStars * static_cast<int>(c);
        for (int l = 0; l < levels[c]; ++l) {
            SessionData::LevelData lv;
            lv.title = "مرحله";
            lv.time = 60 + l;
            // This size becomes the star total on the level's row. Level index 1 gets 3 chunks and
            // reads "۰/۳" when unplayed; index 3 gets 5 and reads "۰/۵".
            lv.chunks.resize(static_cast<size_t>(l + 2));
            ch.levels.push_back(lv);
        }
        d->chapters.push_back(ch);
    }
    return d;
}

// Fixture for tests that start from a finished tutorial. A test prepares the save, calls OpenMenu,
// then reaches the widgets through the scene member and advances time through the harness. Static
// game state set by a test is not reset here, so a test that depends on such a value sets it
// itself.
class MenuTest : public ::testing::Test {
  protected:
    // Declared first, so the engine exists before the asset is loaded and is destroyed after the
    // data and the scene.
    engine::Harness h;
    std::shared_ptr<SessionData> data = SessionData::LoadAsset();
    // Assigned again by the "Menu" builder on each load, so widget pointers copied out of it
    // belong to the load they were taken from.
    MenuScene scene;

    // MenuStart leaves this flag unset and is carried on into the game; with it set, the menu
    // stays up for the test to work on.
    void SetUp() override { ORVEXAPI::SetBool("TutorialEnded", true); }
    // Without an argument the current data is kept, which is the shipped asset unless a test
    // replaced it. Save values that the menu reads while it is built must be set before this call.
    void OpenMenu(std::shared_ptr<SessionData> d = nullptr) {
        if (d) data = d;
        // The builder captures the fixture and reads data when the scene loads, so a later
        // LoadScene("Menu") builds from the same chapters and refreshes the scene member as well.
        SceneManager::Register("Menu", [this] { scene = BuildMenuScene(data); });
        // An empty builder is enough here: these tests check that a level was requested, not how
        // it plays.
        SceneManager::Register("Game", [] {});
        SceneManager::Register(LevelLoader::kSceneName, BuildLevelLoaderScene);
        h.LoadScene("Menu");
    }
    // Reads the animator's "show" flag, not the object's active state, so the answer changes as
    // soon as the window is told to open or close, whatever the animation has reached. The widget
    // must have an Animator.
    static bool Shown(engine::Behaviour* w) { return w->GetComponent<engine::Animator>()->GetBool("show"); }
    // Collects the level rows currently in the list, in hierarchy order. Rows are recognised by
    // the object name "#", and ones already destroyed are left out, so the fold tests can count
    // what remains.
    std::vector<UILevelSlot*> LevelRows() {
        std::vector<UILevelSlot*> out;
        for (UILevelSlot* r : scene.chapterWindow->sceneObject().GetComponentsInChildren<UILevelSlot>())
            if (r->sceneObject().name() == "#" && r->sceneObject().IsAlive()) out.push_back(r);
        return out;
    }
    std::vector<UIChapterSlot*> ChapterRows() {
        std::vector<UIChapterSlot*> out;
        for (UIChapterSlot* r : scene.chapterWindow->sceneObject().GetComponentsInChildren<UIChapterSlot>())
            if (r->sceneObject().name() == "#") out.push_back(r);
        return out;
    }
    // Runs 0.9 s so that the fade to the map has passed before a caller looks at it. The time
    // counts towards the map's two-second drag lock. ASSERT_TRUE requires this helper to return
    // void.
    void GoToMap() {
        scene.mainPage->GoToMap();
        h.RunFor(0.9f);
        ASSERT_TRUE(scene.map->sceneObject().activeInHierarchy());
    }
};

}  // namespace

TEST(MenuStart, FirstLaunchGoesFromTheLogoThroughTheMenuAndTheLoadingScreenIntoTheGame) {
    // A plain TEST with its own harness, because the fixture would mark the tutorial as ended and
    // replace the real scenes with its own registrations.
    engine::Harness h;
    RegisterScenes();
    ASSERT_TRUE(StartGame({}));
    std::vector<std::string> seen;
    // The predicate doubles as a recorder: it notes the active scene whenever the name differs
    // from the last one noted, so a scene that lasts many frames appears once. If "Game" is not
    // reached within the limit, the list compared below lacks its last entry and the test fails.
    h.RunUntil(
        [&] {
            std::string s = SceneManager::ActiveSceneName();
            if (seen.empty() || seen.back() != s) seen.push_back(s);
            return s == "Game";
        },
        20);
    EXPECT_EQ(seen, (std::vector<std::string>{kStartScene, "Menu", LevelLoader::kSceneName, "Game"}));
}

TEST_F(MenuTest, LeavingALevelOpensTheChapterListOnceAndMusicFollowsTheSetting) {
    // Set before the menu is built, since building it uses up the flag and clears it. The second
    // load below therefore finds it false.
    MianMenu::autoShowMap = true;
    OpenMenu();
    EXPECT_FALSE(MianMenu::autoShowMap) << "consumed";
    EXPECT_TRUE(Shown(scene.chapterWindow));
    ASSERT_NE(AudioManager::instance()->CurrentMusic(), nullptr);
    EXPECT_EQ(AudioManager::instance()->CurrentMusic()->name, "MainMenu");
    EXPECT_TRUE(scene.menu->leaderBoardHand->activeSelf());

    // The first load's track is stopped before the reload; otherwise a leftover track could be
    // mistaken for one started by the second load.
    AudioManager::StopMusic(1);
    ORVEXAPI::SetBool("music", false);
    h.LoadScene("Menu");
    EXPECT_FALSE(Shown(scene.chapterWindow)) << "another way back to the menu opens nothing";
    EXPECT_EQ(AudioManager::instance()->CurrentMusic(), nullptr) << "music off starts nothing";
}

TEST_F(MenuTest, TheMapBindsItsNodesAndPutsTheBalloonOnTheCurrentChapter) {
    OpenMenu();
    GoToMap();
    EXPECT_FALSE(scene.mainPage->sceneObject().activeSelf());
    EXPECT_TRUE(scene.mapPage->sceneObject().activeSelf());
    EXPECT_FALSE(scene.homeCamera->activeSelf()) << "the map camera takes over";
    auto& nodes = scene.map->mapNodes;
    // There must be more nodes than chapters, or the loop below would never check that a spare
    // node is hidden.
    ASSERT_GT(nodes.size(), data->chapters.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i]->sceneObject().activeSelf(), i < data->chapters.size()) << i;
        if (i < data->chapters.size()) {
            EXPECT_EQ(nodes[i]->chapterId, static_cast<int>(i));
        }
    }
    MapNode* first = nodes[0].get();
    EXPECT_EQ(scene.map->balloon->transform().localPosition(), first->transform().localPosition());
    EXPECT_EQ(scene.map->balloonText->text, "۱");
    EXPECT_EQ(scene.map->balloonTextShadow->text, "۱");
    EXPECT_FALSE(first->title->sceneObject().activeSelf()) << "the balloon shows the number";
    EXPECT_TRUE(nodes[1]->title->sceneObject().activeSelf());
    // Just x and z are compared, the two axes along which the map is dragged.
    EXPECT_EQ(MapPage::targetPos->x, first->transform().localPosition().x);
    EXPECT_EQ(MapPage::targetPos->z, first->transform().localPosition().z);
    // Lock looks: chapter 2 needs its unlockStars; a tap on it logs "AA", one on chapter 1 nothing.
    first->Tap();
    // The absence of the line is checked before the second node is tapped, because the log keeps
    // its lines and "AA" would be found from then on.
    EXPECT_FALSE(harfriz_test::HasLine(h.log(), engine::LogLevel::Info, "AA"));
    nodes[1]->Tap();
    EXPECT_TRUE(harfriz_test::HasLine(h.log(), engine::LogLevel::Info, "AA"));
    const int need = data->chapters[1].unlockStars;
    // The looks are read while the player is still short of chapter 2's threshold, then again
    // after the count is set to exactly that number. This pins the comparison as "at least", not
    // "more than".
    EXPECT_EQ(nodes[1]->_spriteRenderer->sprite, nodes[1]->deactiveSprite);
    EXPECT_FALSE(nodes[1]->effect1->activeSelf());
    ResourcesManager::SetStars(need);
    // Show is run again after the star count changes, and the node's sprite and effect are read
    // after that refresh.
    scene.map->Show();
    EXPECT_EQ(nodes[1]->_spriteRenderer->sprite, nodes[1]->activeSprite) << "exactly unlockStars unlocks";
    EXPECT_TRUE(nodes[1]->effect1->activeSelf());
}

TEST_F(MenuTest, MapDragsWaitTwoSecondsThenFlingWithinTheLimits) {
    OpenMenu();
    GoToMap();
    // Copied by value, so the later comparisons are against the position before any drag.
    const engine::Vector3 start = MapPage::targetPos;
    // Guards the premise of the next check: GoToMap has used about 0.9 s, so the following drag
    // still falls inside the two-second lock.
    ASSERT_LT(engine::Time::GameTime() - scene.map->showTime, 2.0);
    h.Drag({540, 600}, {540, 1200}, 6);
    EXPECT_EQ(MapPage::targetPos->z, start.z) << "ignored within 2 s of opening";
    // Together with the time already spent, two more seconds put the map past its lock, and the
    // next drags count.
    h.RunFor(2.0f);

    // A quick fling down the screen: the target moves against the finger at 0.03 per pixel
    // and keeps gliding after the release, slower and slower.
    h.Drag({300, 1000}, {300, 800}, 4);
    const float atRelease = MapPage::targetPos->z;
    // The finger's y fell by 200 pixels, so the target's z has to rise; at 0.03 per pixel that is
    // about 6 units of movement.
    EXPECT_GT(atRelease, start.z);
    const engine::Vector2 left = scene.mapPage->endDelta;
    EXPECT_LT(left.y, 0);
    h.Step();
    EXPECT_GT(MapPage::targetPos->z, atRelease) << "inertia";
    h.Steps(10);
    // Both values are negative, so "greater" means nearer to zero. A release value of -40 would
    // have to be above -20 by now, eleven steps after the release.
    EXPECT_GT(scene.mapPage->endDelta.y, left.y * 0.5f) << "decaying at 5 per second";
    // Fling hard up the screen, again and again: never past the limit.
    for (int i = 0; i < 6; ++i) h.Drag({300, 100}, {300, 1800}, 2);
    // The limits are checked after every step, so a target that overshoots and is pulled back
    // later would fail too. Checking the end position alone would miss that.
    for (int i = 0; i < 120; ++i) {
        h.Step();
        ASSERT_LE(MapPage::targetPos->z, 20);
        ASSERT_GE(MapPage::targetPos->z, -20);
        ASSERT_LE(std::abs(MapPage::targetPos->x), 20);
    }
    // The upward drags raise the finger's y by 1700 pixels each, which drives z down until it
    // rests exactly on the lower limit. The camera follows with a lag, hence the tolerance in the
    // next check.
    EXPECT_FLOAT_EQ(MapPage::targetPos->z, -20);
    EXPECT_NEAR(scene.mapPage->cameraRoot->transform().localPosition().z, -20, 0.5f)
        << "the camera glides after it";
}

TEST_F(MenuTest, TheBackKeyFadesFromTheMapToTheHomePage) {
    OpenMenu();
    GoToMap();
    h.PressKey(engine::Key::Escape);
    // One second is enough for the fade to finish; the pages, the map and the home camera are
    // checked after the swap.
    h.RunFor(1.0f);
    EXPECT_TRUE(scene.mainPage->sceneObject().activeSelf());
    EXPECT_FALSE(scene.mapPage->sceneObject().activeSelf());
    EXPECT_FALSE(scene.map->sceneObject().activeSelf());
    EXPECT_TRUE(scene.homeCamera->activeSelf());
}

TEST_F(MenuTest, ChapterRowsNumberTheirLevelsAcrossChapters) {
    // With 5, 7 and 3 levels, the second chapter runs from 5 + 1 = 6 to 5 + 7 = 12, and the third
    // from 13 to 15.
    OpenMenu(Chapters({5, 7, 3}));
    // A hundred stars are well above the highest threshold of 20, so all three chapters are open.
    // They are set before the list is opened, which picks the chapter to unfold.
    ResourcesManager::SetStars(100);
    scene.mainPage->OpenChapters();
    h.RunFor(0.5f);
    auto chapters = ChapterRows();
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[1]->nameText->text(), Farsi::ToFarsi("فصل ۲"));
    EXPECT_EQ(chapters[1]->rangeLevelText->text(), Farsi::ToFarsi("مرحله ۶ تا ۱۲"))
        << "counted from the data";
    EXPECT_EQ(chapters[2]->rangeLevelText->text(), Farsi::ToFarsi("مرحله ۱۳ تا ۱۵"));
    EXPECT_TRUE(chapters[2]->open) << "the highest unlocked chapter unfolds by itself";
    auto rows = LevelRows();
    // Three rows are the third chapter's levels alone; the other two chapters stay folded,
    // otherwise their 5 and 7 rows would be counted as well.
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const std::string name = rows[static_cast<size_t>(i)]->nameText->text();
        EXPECT_NE(name.find(Strings::Number(13 + i)), std::string::npos) << name;
        // Directly below the chapter row, in level order.
        EXPECT_EQ(rows[static_cast<size_t>(i)]->transform().GetSiblingIndex(),
                  chapters[2]->transform().GetSiblingIndex() + i + 1);
    }
    // Level index 1 has 60 + 1 = 61 seconds, shown as 1:01, and 1 + 2 = 3 chunks, shown as no
    // stars out of three.
    EXPECT_EQ(rows[1]->timeText->text(), "۱:۰۱");
    EXPECT_EQ(rows[1]->completedStarsText->text(), "۰/۳");
}

TEST_F(MenuTest, TheCurrentLevelOutlineMovesOnWithEveryLevelFinished) {
    OpenMenu(Chapters({3, 2}));
    ResourcesManager::SetStars(100);
    scene.mainPage->OpenChapters();
    h.RunFor(0.3f);
    // Levels finished so far -> the outlined row (chapter, level).
    struct Case {
        std::vector<std::string> done;
        int chapter, level;
    } cases[] = {{{}, 0, 0}, {{"0_0"}, 0, 1}, {{"0_0", "0_1"}, 0, 2}, {{"0_0", "0_1", "0_2"}, 1, 0}};
    // The finished flags stay in the save from one case to the next. That works because each list
    // contains the one before it; a case with fewer finished levels would have to clear the save
    // first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.done.size());
        for (const std::string& d : c.done) ORVEXAPI::SetBool("LEVEL_IS_DONE_" + d, true);
        // All chapters are opened, so the outline can be found in whichever chapter it belongs to,
        // and a second outline in another chapter would be counted.
        for (UIChapterSlot* chapter : ChapterRows()) chapter->Open();
        h.RunFor(0.3f);
        int outlined = 0;
        for (UILevelSlot* r : LevelRows()) {
            if (!r->currentEffect->activeSelf()) continue;
            ++outlined;
            EXPECT_EQ(r->chapterId, c.chapter);
            EXPECT_EQ(r->levelId, c.level);
        }
        // Without this count the loop would also pass when no row is outlined, since its checks
        // run on outlined rows only.
        EXPECT_EQ(outlined, 1);
    }
}

TEST_F(MenuTest, ATapDuringTheUnfoldIsIgnoredAndALaterOneFolds) {
    OpenMenu(Chapters({6}));
    scene.mainPage->OpenChapters();
    h.Step();  // the row starts and unfolds by itself
    UIChapterSlot* row = ChapterRows().at(0);
    // Confirms that the row is still unfolding; if it had already finished, the tap below would be
    // an ordinary one and would fold it.
    ASSERT_TRUE(row->isWorking);
    row->Tap();
    h.Step();
    EXPECT_TRUE(row->open) << "the second tap was dropped";
    h.RunFor(0.3f);
    EXPECT_FALSE(row->isWorking);
    EXPECT_EQ(row->mList.size(), 6u);
    // The same tap is accepted now that isWorking is false. Within 0.1 s the chapter is closed and
    // its six rows are gone.
    row->Tap();
    h.RunFor(0.1f);
    EXPECT_FALSE(row->open);
    EXPECT_TRUE(LevelRows().empty());
}

TEST_F(MenuTest, FoldingTwentyLevelsDropsSixteenAtOnceThenOneEveryStep) {
    OpenMenu(Chapters({20}));
    scene.mainPage->OpenChapters();
    // Steps of 0.01 s are used throughout, finer than the 0.02 s between single removals, so the
    // removals can be told apart.
    h.RunFor(1.0f, 0.01f);
    UIChapterSlot* row = ChapterRows().at(0);
    ASSERT_EQ(LevelRows().size(), 20u);
    row->Close();
    h.Step(0.01f);  // end of frame: the destroyed rows are gone
    auto left = LevelRows();
    // Sixteen of twenty rows went at once, leaving level ids 0 to 3; the last remaining row
    // therefore has id 3.
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.back()->levelId, 3) << "levels 20 down to 5 went first";
    h.Step(0.01f);
    h.Step(0.01f);
    EXPECT_EQ(LevelRows().size(), 3u) << "then one every 0.02 s";
    // The three remaining rows need about 3 × 0.02 = 0.06 s, so 0.2 s leaves room for the fold to
    // end and isWorking to clear.
    h.RunFor(0.2f, 0.01f);
    EXPECT_TRUE(LevelRows().empty());
    EXPECT_FALSE(row->isWorking);
}

TEST_F(MenuTest, LevelRowsShowTimeStarsAndOneCurrentLevel) {
    // The helper gives these four levels 2, 3, 4 and 5 chunks. Two times are then replaced: 0
    // checks that an empty time reads 0:00, and 65 that the seconds are padded, 1:05.
    auto d = Chapters({4});
    d->chapters[0].levels[2].time = 0;
    d->chapters[0].levels[1].time = 65;
    OpenMenu(d);
    ORVEXAPI::SetBool("LEVEL_IS_DONE_0_0", true);  // the first level won: the second is next
    ORVEXAPI::SetString("CURRENTLEVEL", "0_0");    // last opened, which the outline does not follow
    // Two stars earned out of the second level's three chunks give "۲/۳".
    ORVEXAPI::SetInt("Star_0_1", 2);
    scene.mainPage->OpenChapters();
    h.RunFor(0.3f);
    auto rows = LevelRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2]->timeText->text(), "۰:۰۰");
    EXPECT_EQ(rows[1]->timeText->text(), "۱:۰۵");
    EXPECT_EQ(rows[3]->completedStarsText->text(), "۰/۵") << "never played";
    EXPECT_EQ(rows[1]->completedStarsText->text(), "۲/۳");
    int highlighted = 0;
    for (UILevelSlot* r : rows) highlighted += r->currentEffect->activeSelf() ? 1 : 0;
    EXPECT_EQ(highlighted, 1);
    EXPECT_TRUE(rows[1]->currentEffect->activeSelf());
    EXPECT_NEAR(rows[0]->image->color().a, 0.4f, 1e-5f);
    // The expected opacity is 0.3, or 0.3 × 0.8 = 0.24 when the row is locked; the test asks the
    // row for its lock state and handles both.
    EXPECT_NEAR(rows[1]->image->color().a, 0.3f * (rows[1]->isLock() ? 0.8f : 1), 1e-5f);

    // A locked level row answers like a locked chapter and starts nothing.
    ASSERT_TRUE(rows[3]->isLock());
    // The level number is checked after this tap to show that a refused tap leaves the current
    // level alone and the menu in place.
    rows[3]->Tap();
    h.Step();
    EXPECT_NE(engine::FindObject("DialogueWindow(Clone)"), nullptr);
    EXPECT_EQ(GameClass::currentLevel, 0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");

    // An unlocked one starts its level through the loading screen.
    d->UnLockLevel(0, 3);
    // The menu was built on the same SessionData object, so unlocking the level through d is
    // visible to the existing row without building the list again.
    ASSERT_FALSE(rows[3]->isLock());
    rows[3]->Tap();
    h.Step();
    EXPECT_EQ(GameClass::currentLevel, 3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), LevelLoader::kSceneName);
}

// The ink of a row's texts and the icons beside them, on the screen.
std::vector<std::pair<std::string, engine::Rect>> RowParts(engine::SceneObject& row) {
    // Returns named screen rectangles for the visible parts of a row. Each line of text is its own
    // part, so the empty area of a wide text box does not count as occupied.
    std::vector<std::pair<std::string, engine::Rect>> parts;
    for (engine::ui::Text* t : row.GetComponentsInChildren<engine::ui::Text>()) {
        if (!t->sceneObject().activeInHierarchy()) continue;
        auto* rt = t->sceneObject().GetComponent<engine::ui::RectTransform>();
        const engine::Rect on = rt->GetWorldRect();
        // Line boxes are in the text's own units and are scaled to the screen: a box 200 wide
        // shown 300 wide gives 1.5, so an offset of 10 becomes 15. The lower bound of 1 avoids
        // dividing by a zero width.
        const float scale = on.width / std::max(1.0f, rt->size().x);
        for (const auto& line : t->Layout().lines)
            parts.push_back({t->sceneObject().name() + " '" + line.text + "'",
                             {on.x + line.box.x * scale, on.y + line.box.y * scale, line.box.width * scale,
                              line.box.height * scale}});
    }
    // Images that keep their aspect ratio are taken as icons. The row's own image and stretched
    // ones lie behind the texts and would meet them all.
    for (engine::ui::Image* i : row.GetComponentsInChildren<engine::ui::Image>())
        if (i->sceneObject().activeInHierarchy() && &i->sceneObject() != &row && i->preserveAspect())
            parts.push_back({i->sceneObject().name(),
                             i->sceneObject().GetComponent<engine::ui::RectTransform>()->GetWorldRect()});
    return parts;
}

TEST_F(MenuTest, RowTextsAndIconsKeepClearOfEachOther) {
    auto d = Chapters({5, 5});
    d->chapters[0].levels[4].time = 650;  // "10:50"
    d->chapters[0].levels[4].title = "طولانی";
    OpenMenu(d);
    // A two-digit star count makes that text wider, which together with the long time and title
    // crowds the row.
    ORVEXAPI::SetInt("Star_0_4", 12);
    scene.mainPage->OpenChapters();
    h.RunFor(0.5f);
    ASSERT_FALSE(LevelRows().empty());
    std::vector<engine::SceneObject*> rows;
    for (UILevelSlot* r : LevelRows()) rows.push_back(&r->sceneObject());
    for (UIChapterSlot* r : ChapterRows()) rows.push_back(&r->sceneObject());
    for (engine::SceneObject* row : rows) {
        const auto parts = RowParts(*row);
        // A little room between neighbours: measured widths are close to, not exactly, the ink.
        const float gap = 0.01f * row->GetComponent<engine::ui::RectTransform>()->GetWorldRect().width;
        // Each pair is compared once: the inner loop starts after the outer index, so four parts
        // give six comparisons.
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j) {
                const engine::Rect& a = parts[i].second;
                const engine::Rect& b = parts[j].second;
                // Being separate along one axis is enough. Horizontally the gap is required: in a
                // row 800 wide it is 8, so a part ending at 100 and a neighbour starting at 105
                // meet, while one starting at 108 does not. Vertically, touching edges are
                // allowed.
                const bool apart = a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x ||
                                   a.y + a.height <= b.y || b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << parts[i].first << " and " << parts[j].first << " meet";
            }
    }
}

TEST_F(MenuTest, ALockedChapterAnswersWithADialog) {
    OpenMenu(Chapters({2, 2}));
    scene.mainPage->OpenChapters();
    h.RunFor(0.8f);  // the window's opening fade is over
    // The second chapter asks for 10 stars and this test grants none, so it is the locked one.
    UIChapterSlot* locked = ChapterRows().at(1);
    ASSERT_TRUE(locked->IsLock());
    EXPECT_NEAR(locked->image->color().a, 0.4f, 1e-5f);
    EXPECT_TRUE(locked->lockObject->activeSelf());
    locked->Tap();
    h.Step();
    engine::SceneObject* dialog = engine::FindObject("DialogueWindow(Clone)");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(locked->open);
}

TEST_F(MenuTest, TheGreetingPlaysOncePerRun) {
    // The flag is static and outlives a scene, so it is reset here in case an earlier test has
    // already used up the greeting.
    GrandMother::flag = false;
    int greetings = 0;
    // The sink holds a reference to the local counter and is itself static, so it must be cleared
    // before the test returns. An effect may come without a clip, hence the check before its name
    // is read.
    AudioManager::effectSink = [&](const AudioManager::Effect& e) {
        if (e.clip && e.clip->name().find("greeting") != std::string::npos) ++greetings;
    };
    OpenMenu();
    engine::SceneObject* bubble = engine::FindObject("SpeechBubble");
    EXPECT_EQ(bubble, nullptr) << "hidden at start";
    h.RunFor(3.2f);
    EXPECT_EQ(greetings, 1);
    h.LoadScene("Menu");
    // The wait is longer than the 3.2 s in which the first greeting was heard, so a repeated one
    // would have been counted.
    h.RunFor(4);
    EXPECT_EQ(greetings, 1) << "not again when the menu is loaded again";
    AudioManager::effectSink = nullptr;
}

// No tree stands on a chapter node or on the balloon over the current one.
TEST_F(MenuTest, TheMapsTreesStandClearOfTheNodesAndTheBalloon) {
    OpenMenu();
    GoToMap();
    // Builds a world rectangle around the sprite's centre. The scale's sign is dropped because a
    // mirrored sprite has a negative one: a width of 2 at scale -1.5 gives 3, reaching 1.5 to
    // either side.
    auto rect = [](const engine::SpriteRenderer& s) {
        const engine::Vector3 at = s.transform().position();
        const engine::Vector3 scale = s.transform().lossyScale();
        const float w = s.size.x * std::fabs(scale.x), hgt = s.size.y * std::fabs(scale.y);
        return engine::Rect{at.x - w / 2, at.y - hgt / 2, w, hgt};
    };
    // The comparisons are strict, so rectangles that merely share an edge do not overlap.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    std::vector<std::pair<std::string, engine::Rect>> kept;
    for (auto& n : scene.map->mapNodes)
        if (n && n->sceneObject().activeInHierarchy())
            kept.push_back({"node " + std::to_string(n->chapterId + 1), rect(*n->_spriteRenderer)});
    for (auto* s : scene.map->balloon->GetComponentsInChildren<engine::SpriteRenderer>())
        kept.push_back({"balloon", rect(*s)});
    // More than two entries means that the nodes and the balloon were really collected; an empty
    // list would let the tree loop pass unchecked.
    ASSERT_GT(kept.size(), 2u);
    int trees = 0;
    for (auto* s : scene.map->sceneObject().GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (s->sceneObject().name() != "Tree") continue;
        ++trees;
        for (const auto& [what, r] : kept)
            EXPECT_FALSE(overlap(rect(*s), r)) << "a tree at (" << s->transform().position().x << ", "
                                               << s->transform().position().y << ") covers " << what;
    }
    // At least six trees must have been compared, so a renamed or absent tree object cannot make
    // the test pass by itself.
    EXPECT_GT(trees, 5);
}

// The map's layers from the ground up: the meadow, the river, the road over it (where the
// road crosses the river it runs on top), then the nodes and the trees.
TEST_F(MenuTest, TheMapDrawsTheRoadOverTheRiver) {
    OpenMenu();
    GoToMap();
    const engine::Camera* mapCamera = nullptr;
    std::vector<engine::DrawItem> items;
    // The map's camera is found by what it draws: the first one whose draw list holds a mesh. The
    // loop stops there, so items keeps that camera's list for the order checks below.
    for (const engine::Camera* c : engine::Camera::allCameras()) {
        items = engine::BuildDrawList(h.world(), c);
        if (std::any_of(items.begin(), items.end(), [](const engine::DrawItem& i) { return i.mesh(); })) {
            mapCamera = c;
            break;
        }
    }
    ASSERT_NE(mapCamera, nullptr) << "no camera shows the map's strips";
    // Gives an object's first position in the draw list, or -1 if it is absent. A later position
    // is drawn on top of an earlier one. Should the nodes or trees be missing, -1 fails the checks
    // against the road, whose index is at least 0.
    auto first = [&](const std::string& name) {
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].renderer->sceneObject().name() == name) return static_cast<long>(k);
        return -1L;
    };
    auto last = [&](const std::string& name) {
        long at = -1;
        for (size_t k = 0; k < items.size(); ++k)
            if (items[k].renderer->sceneObject().name() == name) at = static_cast<long>(k);
        return at;
    };
    const long river = first("River"), road = first("Road");
    ASSERT_GE(river, 0);
    ASSERT_GE(road, 0);
    EXPECT_LT(last("Ground"), river);
    EXPECT_LT(river, road) << "the road runs over the river where they cross";
    EXPECT_LT(road, first("MapNode"));
    EXPECT_LT(road, first("Tree"));
}

// The play button goes where the chapter list's outline is: the first level never finished,
// or, while that level's chapter still needs stars, a level with stars to earn.
TEST_F(MenuTest, ThePlayButtonContinuesAtTheCurrentLevelAndTheQuitButtonEndsTheGame) {
    auto d = Chapters({5, 7, 3});
    struct Case {
        std::vector<std::string> done;  // levels finished
        int stars;                      // chapter 2 opens at 10
        LevelRef want;
        int number;
    } cases[] = {
        {{}, 0, {0, 0}, 1},
        {{"0_0", "0_1", "0_2"}, 0, {0, 3}, 4},
        {{"0_0", "0_1", "0_2", "0_3", "0_4", "1_0"}, 10, {1, 1}, 7},
        {{"0_0", "0_1", "0_2", "0_3", "0_4"}, 3, {0, 0}, 1},  // chapter 2 locked: stars to earn
    };
    // In the third case the five levels of chapter 1 and one of chapter 2 are done, so level (1,
    // 1) is next and its number is 5 + 2 = 7. In the last case 3 stars do not reach the 10 for
    // chapter 2, so the choice falls back to level (0, 0).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Clearing the save keeps the cases independent, but it also removes the flag from SetUp,
        // so that flag is set again right after.
        ORVEXAPI::ClearSave();
        ORVEXAPI::SetBool("TutorialEnded", true);
        for (const std::string& l : c.done) ORVEXAPI::SetBool("LEVEL_IS_DONE_" + l, true);
        ResourcesManager::SetStars(c.stars);
        EXPECT_EQ(LevelToContinue(*d), c.want);
        EXPECT_EQ(LevelNumber(*d, c.want.chapter, c.want.level), c.number);
    }
    ORVEXAPI::ClearSave();
    for (const char* l : {"0_0", "0_1", "0_2", "0_3", "0_4", "1_0"})
        ORVEXAPI::SetBool(std::string("LEVEL_IS_DONE_") + l, true);
    ResourcesManager::SetStars(10);
    ORVEXAPI::SetBool("TutorialEnded", true);
    SessionData::SetCurrentLevel(0, 2);  // the level last opened does not matter
    // The menu is opened after the save is complete, so the number on the play button comes from
    // this progress.
    OpenMenu(d);
    h.RunFor(0.5f);
    ASSERT_TRUE(scene.playLevelText);
    EXPECT_NE(scene.playLevelText->text().find("۷"), std::string::npos) << "counted across chapters";
    // The name is static and may still hold "Game" from an earlier load; emptying it makes the
    // check below prove that the click set it.
    LevelLoader::_levelName->clear();
    engine::FindObject("PlayButton")->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(LevelLoader::_levelName, "Game");
    EXPECT_EQ(GameClass::currentChapter, 1);
    EXPECT_EQ(GameClass::currentLevel, 1);

    // Checked before the click as well, so the request seen afterwards must come from the quit
    // button.
    EXPECT_FALSE(h.engine().quitRequested());
    scene.quitButton->Click();
    EXPECT_TRUE(h.engine().quitRequested());
}
