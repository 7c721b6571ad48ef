// The level clock, stars and level end: the chunk-complete rule, the first-win prize, the
// time-out, the end page, the ways out of it, the back key, pause and the heads-up display.
#include <functional>

#include "BoardFixture.h"
#include "board/ExtraWordsWindow.h"
#include "board/LevelEndPage.h"
#include "board/TraceableWord.h"
#include "board/WordCell.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/LevelLoader.h"
#include "menus/MenuStyle.h"
#include "menus/MianMenu.h"
#include "menus/SaveFailureNotice.h"
#include "menus/SettingWindow.h"
#include "presentation/Farsi.h"
#include "progress/GameClass.h"
#include "progress/ResourcesManager.h"
#include "progress/ShareResource.h"
#include "tests/core/LogLines.h"
#include "tests/services/AnalyticsLines.h"

using namespace boardtest;
using namespace harfriz;
using engine::SceneManager;

namespace {

// Chapter 1: levels of 1, 2 and 3 chunks (prizes 10, 20, 30); chapter 2: one level of one
// chunk (prize 99).
std::shared_ptr<SessionData> TwoChapters() {
    // The braces nest as levels, chunks, words: the third level has the chunks {"gh"}, {"ij",
    // "kl"} and {"mn"}.
    auto d = MakeData({{{"ab"}}, {{"cd"}, {"ef"}}, {{"gh"}, {"ij", "kl"}, {"mn"}}});
    for (size_t l = 0; l < 3; ++l) d->chapters[0].levels[l].coinPrize = 10 * static_cast<int>(l + 1);
    // The second chapter is a copy of the first cut down to its opening level, so its board is
    // "ab" too. Its prize of 99 matches no other level's, which makes a payment for the wrong
    // level visible.
    SessionData::ChapterData second = d->chapters[0];
    second.levels.resize(1);
    second.levels[0].coinPrize = 99;
    d->chapters.push_back(second);
    return d;
}

// Plays whole levels through the scene manager and checks what their end leaves on screen, in the
// wallet and in the save. SetUp only registers the scenes; Play picks a level and loads "Game",
// which calls BuildLevel and points maker and wallet at the new scene's objects. Tests then end
// chunks with FinishChunk or FinishLevel, or run out the clock with TimeUp. The fixture's level
// data outlives both scene loads and Restart, while the player's progress is read back from the
// save folder.
class LevelEndTest : public BoardTest {
  public:
    std::shared_ptr<SessionData> data = TwoChapters();
    ResourcesManager* wallet = nullptr;

    void SetUp() override {
        // The builder runs on every load of "Game". The other two scenes are empty and serve as
        // names a test can arrive at, so nothing exists on the board until Play is called.
        SceneManager::Register("Game", [this] { BuildLevel(); });
        SceneManager::Register(LevelLoader::kSceneName, [] {});
        SceneManager::Register("Menu", [] {});
    }
    // The game scene as the player meets it: the board, a wallet, the clock's labels, the
    // end page and the dialogs.
    void BuildLevel() {
        // Build comes first because it creates the maker whose fields are filled in below.
        Build(data);
        wallet = h.world().Create("ResourcesManager")->AddComponent<ResourcesManager>();
        engine::ui::Canvas* hud = menus::MakeCanvas("Hud", 0);
        auto label = [&](const char* n) {
            return h.world().Create(n, &hud->transform())->AddComponent<engine::ui::Text>();
        };
        maker->timerText = label("Timer");
        maker->rewardStarsText = label("Estimate");
        maker->timerSlider = h.world().Create("Bar", &hud->transform())->AddComponent<engine::ui::Image>();
        AttachLevelEnd(*maker);
    }
    // A restart of the game on the same data folder, its scenes registered again.
    void Restart() {
        h.Restart();
        // These pointed into the world that is gone; they stay null until the next Play builds a
        // scene.
        maker = nullptr;
        wallet = nullptr;
        SetUp();
    }
    void Play(int chapter, int level) {
        // Set before the load, since the scene takes its level from these statics while it is
        // being built.
        GameClass::currentChapter = chapter;
        GameClass::currentLevel = level;
        h.LoadScene("Game");
        ASSERT_TRUE(maker && maker->isStart);
    }
    // The player found every word of the chunk being played.
    void FinishChunk() {
        // Skips the dragging: the found list is made equal to the target list, then the routine
        // that follows a drag judges the chunk. The next chunk arrives some time later, so a
        // caller that goes on must wait for CurrentChunkIndex to change.
        maker->foundWords = maker->words;
        maker->StartRoutine(maker->OnSelectEnd());
    }
    // Every chunk, each as soon as it is on the board.
    void FinishLevel() {
        for (;;) {
            // Read before finishing, as the index moves on afterwards. With three chunks, k = 0
            // and k = 1 wait for the next one; at k = 2, 2 + 1 >= 3 returns at once, so the caller
            // sees the state at the moment of the win.
            int k = maker->CurrentChunkIndex;
            FinishChunk();
            if (static_cast<size_t>(k) + 1 >= maker->Chunks.size()) return;
            ASSERT_TRUE(h.RunUntil([&] { return maker->CurrentChunkIndex == k + 1; }, 3));
        }
    }
    void TimeUp() {
        // One second past the limit, because a clock exactly at the limit does not end the level.
        // The step lets the board notice it.
        maker->Timer = maker->LevelTime + 1;
        h.Step();
    }
    static int Stars(int c, int l) { return SessionData::GetLevelStars(c, l); }
    // An empty list gives false whichever state is asked for, so page parts that were never filled
    // in fail the test instead of passing unseen.
    static bool AllShown(const std::vector<engine::Ref<engine::SceneObject>>& parts, bool shown) {
        for (const auto& p : parts)
            if (p->activeSelf() != shown) return false;
        return !parts.empty();
    }
    // Reads the stored count; the wallet's own coinCount is checked separately where the two must
    // agree.
    int Coins() const { return ORVEXAPI::GetInt("CoinCount", 0); }
    // Counts dialogs that are still closing too, so a test expecting none must first let time
    // pass. The shared template is left out.
    int DialogCount() {
        int n = 0;
        for (DialogueWindow* d : h.world().FindObjectsOfType<DialogueWindow>())
            if (d != DialogueWindow::instance.get()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(LevelEndTest, AChunkFinishedExactlyAtTheLimitEarnsNoStar) {
    Play(0, 2);
    // With the clock running, the frames spent waiting for the next chunk would push the timer
    // over the limit and end the level. The board still moves to its next chunk while paused.
    maker->SetPause();  // hold the clock where the test puts it
    maker->Timer = maker->LevelTime;
    FinishChunk();
    EXPECT_EQ(Stars(0, 2), 0);
    EXPECT_EQ(ResourcesManager::Stars(), 0);
    EXPECT_FALSE(maker->end) << "no time left is not yet a time-out";
    ASSERT_TRUE(h.RunUntil([&] { return maker->CurrentChunkIndex == 1; }, 3));
    // A hundredth of a second left is enough. This is the second chunk, so the level gets 2 stars
    // although the first chunk earned none, and the total rises from 0 to 2.
    maker->Timer = maker->LevelTime - 0.01f;
    FinishChunk();
    EXPECT_EQ(Stars(0, 2), 2) << "the stars are the number of the chunk finished in time";
    EXPECT_EQ(ResourcesManager::Stars(), 2);
}

TEST_F(LevelEndTest, StarsAreNeverLoweredAndOnlyNewOnesAreAddedToTheTotal) {
    // Two stars are already stored out of a total of 5. Chunk one is worth 1 and chunk two 2,
    // neither above the record; chunk three is worth 3, one more than stored, so the total becomes
    // 6.
    SessionData::SetLevelStars(0, 2, 2);
    ResourcesManager::SetStars(5);
    Play(0, 2);
    FinishChunk();
    EXPECT_EQ(Stars(0, 2), 2);
    EXPECT_EQ(ResourcesManager::Stars(), 5);
    ASSERT_TRUE(h.RunUntil([&] { return maker->CurrentChunkIndex == 1; }, 3));
    FinishChunk();
    EXPECT_EQ(Stars(0, 2), 2);
    EXPECT_EQ(ResourcesManager::Stars(), 5);
    ASSERT_TRUE(h.RunUntil([&] { return maker->CurrentChunkIndex == 2; }, 3));
    FinishChunk();
    EXPECT_EQ(Stars(0, 2), 3);
    EXPECT_EQ(ResourcesManager::Stars(), 6);
    EXPECT_TRUE(maker->end);
    EXPECT_TRUE(ORVEXAPI::GetBool("TutorialEnded", false));
}

TEST_F(LevelEndTest, TheFirstWinPrize) {
    // The plays share one save and build on each other, so their order matters: the first uses up
    // the installation's prize, and later ones depend on which levels are done by then.
    struct Step {
        int chapter, level;
        bool timeOut;
        int prize;  // paid by this play
        const char* why;
    } steps[] = {
        {1, 0, false, 99, "the first win of the installation, on a level 0"},
        {0, 0, false, 0, "another level 0: it counts as done and the first prize is gone"},
        {0, 1, false, 20, "the first win of a level"},
        {0, 1, false, 0, "a level won before"},
        {0, 2, true, 0, "a time-out pays nothing"},
        {0, 2, false, 0, "a level that timed out once is done: no prize"},
    };
    // The expected balance after each play: 99, 99, 119, and 119 to the end.
    int coins = 0;
    for (const Step& s : steps) {
        Play(s.chapter, s.level);
        if (s.timeOut)
            TimeUp();
        else
            FinishLevel();
        coins += s.prize;
        EXPECT_EQ(Coins(), coins) << s.why;
        // This counts the current play alone, so it is 0 again when a level is repeated.
        EXPECT_EQ(maker->TotalCoinPrize, s.prize) << s.why;
        EXPECT_EQ(wallet->coinCount, coins) << "paid through the scene's wallet";
    }
    EXPECT_TRUE(ORVEXAPI::GetBool("FirstLevelPrize", false));
    // One analytics event per paid prize.
    EXPECT_EQ(harfriz_test::AnalyticsLines(h.dataDir()),
              (std::vector<std::string>{harfriz_test::CoinSourceLine(99, "Game", "win"),
                                        harfriz_test::CoinSourceLine(20, "Game", "win")}));
    // Each paid win adds its last chunk's words.
    EXPECT_EQ(ORVEXAPI::GetInt("leaderBoardScore", 0), 2);
    // The default is true, so a flag that was never written would fail here: the win must have
    // stored false, leaving the score marked as not yet synced.
    EXPECT_FALSE(ORVEXAPI::GetBool("leaderBoard_sync", true));
}

TEST_F(LevelEndTest, ATimedOutLevelIsDoneAndUnlocksTheNextWithoutATime) {
    Play(0, 1);
    TimeUp();
    EXPECT_TRUE(maker->end);
    EXPECT_TRUE(maker->finishPage->activeSelf()) << "at once";
    EXPECT_TRUE(AllShown(maker->active_endLose, true));
    EXPECT_TRUE(AllShown(maker->active_endWin, false));
    EXPECT_TRUE(data->IsDoneLevel(0, 1));
    EXPECT_FALSE(data->IsLockLevel(0, 2));
    // Minus one stands for a level that is done but has no finishing time.
    EXPECT_EQ(SessionData::GetLevelDoneTime(0, 1), -1);
    EXPECT_EQ(Stars(0, 1), 0);
    EXPECT_EQ(maker->totalCoinPrizeTxt->text(), "۰");
    for (const auto& e : effects) EXPECT_NE(e.clip, maker->winSound) << "no win sound";
    // No second time-out, and the board takes no input under the page.
    h.RunFor(1);
    // A second has passed with the timer still over the limit; a repeated time-out or a stray
    // question would have shown up by now.
    EXPECT_EQ(DialogCount(), 0);
}

TEST_F(LevelEndTest, AWinShowsTheEndPageTwoSecondsLaterWithItsStarsAndCoins) {
    Play(0, 1);
    FinishLevel();
    ASSERT_TRUE(maker->end);
    // Taken at the moment of the win, to be compared with the time that was stored.
    float won = maker->Timer;
    EXPECT_FLOAT_EQ(SessionData::GetLevelDoneTime(0, 1), won);
    EXPECT_FALSE(data->IsLockLevel(0, 2));
    // 1.9 seconds, then 0.2 more: the page must be hidden just before the two-second mark and
    // shown just after it.
    h.RunFor(1.9f);
    EXPECT_FALSE(maker->finishPage->activeSelf());
    h.RunFor(0.2f);
    ASSERT_TRUE(maker->finishPage->activeSelf());
    EXPECT_TRUE(AllShown(maker->active_endWin, true));
    EXPECT_TRUE(AllShown(maker->active_endLose, false));
    EXPECT_EQ(maker->totalCoinPrizeTxt->text(), "۲۰");
    // Two chunks: two result stars shown, both lit; the third hidden.
    ASSERT_EQ(maker->result_levelStars.size(), 3u);
    h.RunFor(0.5f);  // the page's entrance
    for (size_t i = 0; i < 2; ++i) {
        auto* img = maker->result_levelStars[i]->GetComponent<engine::ui::Image>();
        EXPECT_TRUE(maker->result_levelStars[i]->activeSelf());
        EXPECT_FLOAT_EQ(img->color().a, 1) << i;
    }
    EXPECT_FALSE(maker->result_levelStars[2]->activeSelf());
    bool winSound = false;
    // The clip and its volume are checked together, so the right sound at another loudness does
    // not count.
    for (const auto& e : effects) winSound = winSound || (e.clip == maker->winSound && e.volume == 0.3f);
    EXPECT_TRUE(winSound);
    EXPECT_EQ(h.world().FindObjectsOfType<WordMaker>().size(), 1u);
}

TEST_F(LevelEndTest, UnearnedResultStarsAreFaint) {
    // The star comes from an earlier play and the time-out adds none, so the page must draw the
    // stored record: one full star and two at 0.2 alpha. All three are visible because the level
    // has three chunks, unlike the two-chunk level above.
    SessionData::SetLevelStars(0, 2, 1);
    Play(0, 2);
    TimeUp();
    h.RunFor(0.5f);
    const float alpha[] = {1, 0.2f, 0.2f};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(maker->result_levelStars[i]->GetComponent<engine::ui::Image>()->color().a, alpha[i])
            << i;
}

TEST_F(LevelEndTest, NextLevel) {
    // Each row gives the level played, then the chapter and level that must be current after
    // "next", then the scene asked for. In the last row both numbers stay as they were.
    struct Case {
        int chapter, level;
        int nextChapter, nextLevel;
        const char* scene;  // the loader's target, "" for none
    } cases[] = {
        {0, 0, 0, 1, "Game"},  // within the chapter
        {0, 2, 1, 0, "Menu"},  // a chapter's last level: the next chapter from the menu
        {1, 0, 0, 0, ""},      // the last level of the last chapter: the page stays
    };
    for (const Case& c : cases) {
        Play(c.chapter, c.level);
        // A time-out brings up the page at once, which saves waiting two seconds after a win.
        TimeUp();
        // The name is static and still holds the target of the case before; once cleared, an empty
        // name means nothing was asked for.
        LevelLoader::_levelName->clear();
        ASSERT_TRUE(maker->finishPage->activeSelf());
        // The page's "next" button, as the player presses it.
        maker->finishPage->transform()
            .Find("Panel/NextButton")
            ->sceneObject()
            .GetComponent<engine::ui::Button>()
            ->Click();
        EXPECT_EQ(GameClass::currentChapter, c.nextChapter) << c.chapter << "," << c.level;
        EXPECT_EQ(GameClass::currentLevel, c.nextLevel) << c.chapter << "," << c.level;
        EXPECT_EQ(LevelLoader::_levelName, c.scene);
        h.Step();
        // A change of scene passes through the loading scene first, so that is the active one
        // here, not the target itself.
        EXPECT_EQ(SceneManager::ActiveSceneName(), *c.scene ? LevelLoader::kSceneName : "Game");
    }
    EXPECT_EQ(data->currentChapter(), 1) << "going on from a chapter's end stores the new chapter";
}

TEST_F(LevelEndTest, RetryAndMenuGoThroughTheLoadingScreen) {
    Play(0, 1);
    maker->GoToMenu();
    EXPECT_TRUE(MianMenu::autoShowMap);
    EXPECT_EQ(LevelLoader::_levelName, "Menu");
    // A static, so it is put back lest it carry over into later tests.
    MianMenu::autoShowMap = false;

    Play(0, 1);
    maker->ResetGame();
    ASSERT_EQ(DialogCount(), 1);
    DialogueWindow* d = nullptr;
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get()) d = w;
    d->ActButton2();  // "NO"
    h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Game");
    maker->ResetGame();
    // The dialog just declined may still be closing, so it is skipped to find the new one.
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get() && !w->closing()) d = w;
    d->ActButton1();  // "YES": the scene that is active now, again
    EXPECT_EQ(LevelLoader::_levelName, "Game");
    EXPECT_EQ(GameClass::currentLevel, 1);
}

TEST_F(LevelEndTest, TheBackKeyRaisesOneDialog) {
    Play(0, 1);
    h.PressKey(engine::Key::Escape);
    ASSERT_TRUE(maker->scapeWindow);
    // The handle has a more general type; the cast gives access to the text and the buttons.
    auto* d = dynamic_cast<DialogueWindow*>(maker->scapeWindow.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->descText->text(),
              Farsi::ToFarsi("می‌خواهی از این مرحله بیرون بروی؟"));
    h.Step();
    h.PressKey(engine::Key::Escape);
    EXPECT_EQ(DialogCount(), 1) << "not while one is up";
    d->ActButton2();  // "NO" forgets it
    EXPECT_FALSE(maker->scapeWindow);
    h.Step();
    h.PressKey(engine::Key::Escape);
    EXPECT_TRUE(maker->scapeWindow);
    // "YES" while the extra-words window is open closes that window only.
    maker->extraWordWindow->Show();
    dynamic_cast<DialogueWindow*>(maker->scapeWindow.get())->ActButton1();
    EXPECT_FALSE(maker->extraWordWindow->visible);
    EXPECT_TRUE(LevelLoader::_levelName->empty() || LevelLoader::_levelName != "Menu");
    // Unlike "NO", which clears the handle at once, "YES" leaves it set until the dialog has
    // closed and destroyed itself. Half a second covers that.
    h.RunFor(0.5f);
    EXPECT_FALSE(maker->scapeWindow) << "the handle reads empty once the dialog destroyed itself";
    // Now "YES" leaves for the menu.
    h.PressKey(engine::Key::Escape);
    // Cleared so that the "Menu" expected below can only come from this answer.
    LevelLoader::_levelName->clear();
    dynamic_cast<DialogueWindow*>(maker->scapeWindow.get())->ActButton1();
    EXPECT_EQ(LevelLoader::_levelName, "Menu");
    EXPECT_TRUE(MianMenu::autoShowMap);
    MianMenu::autoShowMap = false;
}

TEST_F(LevelEndTest, TheClockWaitsForTheLettersToLandAndWhileTheLeaveQuestionIsUp) {
    Play(0, 1);
    h.RunFor(1.5f);
    EXPECT_EQ(maker->Timer, 0) << "the letters are still in the air";
    ASSERT_TRUE(h.RunUntil([&] { return maker->boardLanded(); }, 4));
    h.RunFor(1);
    // Timing starts at the landing, not at the load. The tolerance allows for the last partial
    // frame.
    EXPECT_NEAR(maker->Timer, 1, 0.05f);

    h.PressKey(engine::Key::Escape);
    ASSERT_TRUE(maker->scapeWindow);
    // From here the clock must stand still for two seconds and then go on from the same value:
    // neither restart nor catch up on the time spent in the dialog.
    const float t = maker->Timer;
    h.RunFor(2);
    EXPECT_FLOAT_EQ(maker->Timer, t) << "leave the level? the clock waits for the answer";
    dynamic_cast<DialogueWindow*>(maker->scapeWindow.get())->ActButton2();
    h.RunFor(1);
    EXPECT_NEAR(maker->Timer, t + 1, 0.05f);
}

TEST_F(LevelEndTest, PauseHoldsTheClock) {
    Play(0, 1);
    h.RunFor(1);
    float t = maker->Timer;
    PauseWithDialog(*maker);
    h.RunFor(2);
    EXPECT_FLOAT_EQ(maker->Timer, t);
    ASSERT_EQ(DialogCount(), 1);
    // Dismissing the dialog with its close button must resume play as well, not just its continue
    // button, which the next test presses.
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get()) w->CloseButton();
    h.RunFor(1);
    EXPECT_NEAR(maker->Timer, t + 1, 0.05f);
}

TEST_F(LevelEndTest, PauseOffersTheSettingsWhichReturnToThePauseDialog) {
    Play(0, 1);
    h.RunFor(1);
    float t = maker->Timer;
    PauseWithDialog(*maker);
    h.RunFor(0.5f);
    DialogueWindow* pause = nullptr;
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get()) pause = w;
    ASSERT_NE(pause, nullptr);
    // The second button opens the settings in place of the pause dialog.
    pause->ActButton2();
    auto settings = h.world().FindObjectsOfType<SettingWindow>(true);
    ASSERT_EQ(settings.size(), 1u);
    h.RunFor(2);
    EXPECT_TRUE(settings[0]->sceneObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(maker->Timer, t) << "the clock holds while the settings are open";
    // Closing the settings must not resume play: the player is back at the pause dialog and the
    // clock waits until that is answered too.
    settings[0]->CloseButton();
    h.RunFor(1.5f);
    EXPECT_FLOAT_EQ(maker->Timer, t) << "closing them goes back to the pause dialog, still paused";
    DialogueWindow* again = nullptr;
    // Picks the dialog that is visible now; the search could also return one that is hidden.
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get() && w->sceneObject().activeInHierarchy()) again = w;
    ASSERT_NE(again, nullptr) << "the pause dialog is up again";
    again->ActButton1();
    h.RunFor(1.5f);
    // A loose bound: of the 1.5 seconds after the button, more than half a second must have
    // counted.
    EXPECT_GT(maker->Timer, t + 0.5f) << "and its continue button lets the clock run";
}

TEST_F(LevelEndTest, BehindThePauseDialogTheBoardTakesNoDrag) {
    Play(0, 1);
    h.RunFor(0.5f);
    PauseWithDialog(*maker);
    h.Step();
    // The cells are looked up at each call, so the drag follows the letters to where they are at
    // that moment.
    auto dragWord = [&] {
        std::vector<WordCell*> cells = FirstTraceableWordCells(*maker);
        ASSERT_GE(cells.size(), 2u);
        h.DragWorld(cells.front()->transform().position(), cells.back()->transform().position(), 4);
        h.RunFor(0.2f);
    };
    dragWord();
    EXPECT_TRUE(maker->foundWords.empty());
    EXPECT_TRUE(maker->selectedWords.empty());
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get()) w->CloseButton();
    h.RunFor(1);
    EXPECT_FALSE(DialogueWindow::AnyShown());
    // The same gesture that did nothing behind the dialog now finds a word, which shows that the
    // dialog was what blocked the first one.
    dragWord();
    EXPECT_EQ(maker->foundWords.size(), 1u);
}

TEST_F(LevelEndTest, TheHeadsUpDisplay) {
    Play(0, 1);
    // Held so that the step refreshes the labels without moving the time set next.
    maker->SetPause();
    // 65.4 seconds left show as 1:05: the fraction is dropped, not rounded.
    maker->Timer = maker->LevelTime - 65.4f;
    h.Step();
    EXPECT_EQ(maker->timerText->text(), "۱:۰۵");
    // The share of time left drives both the length of the bar and its colour on the gradient.
    float f = 65.4f / maker->LevelTime;
    EXPECT_NEAR(maker->timerSlider->fillAmount(), f, 1e-5);
    engine::Color want = ShareResource::instance()->timeScoreGradient.Evaluate(f),
                  got = maker->timerSlider->color();
    EXPECT_NEAR(got.r, want.r, 1e-4);
    EXPECT_NEAR(got.g, want.g, 1e-4);
    EXPECT_NEAR(got.b, want.b, 1e-4);
    EXPECT_EQ(maker->rewardStarsText->text(), "۰/۲") << "stars earned of the level's two";
}

// Minutes go unpadded, seconds take two digits and fractions are cut: 125.9 is 2 times 60 plus
// 5.9, giving 2:05, and 0.5 already shows 0:00. Negative time is held at 0:00, and ten minutes
// simply use two digits.
TEST(LevelClock, ClockText) {
    struct Case {
        float remaining;
        const char* text;
    } cases[] = {{65.4f, "۱:۰۵"}, {125.9f, "۲:۰۵"}, {59.99f, "۰:۵۹"}, {0.5f, "۰:۰۰"},
                 {0, "۰:۰۰"},     {-3, "۰:۰۰"},     {600, "۱۰:۰۰"}};
    for (auto c : cases) EXPECT_EQ(WordMaker::ClockText(c.remaining), c.text) << c.remaining;
}

TEST_F(LevelEndTest, TheCountBesideTheStarsCountsStarsEarnedInThisPlay) {
    // Three chunks of one, two and one words: the count follows chunks, not words.
    Play(0, 2);
    maker->SetPause();
    h.Step();
    EXPECT_EQ(maker->rewardStarsText->text(), "۰/۳");
    FinishChunk();
    h.Step();
    // One chunk finished in time gives one star of three. The second, finished exactly at the
    // limit below, must leave the count at 1.
    EXPECT_EQ(maker->GetStarScore(), 1);
    EXPECT_EQ(maker->rewardStarsText->text(), "۱/۳");
    ASSERT_TRUE(h.RunUntil([&] { return maker->CurrentChunkIndex == 1; }, 3));
    maker->Timer = maker->LevelTime;  // no time left: this chunk earns nothing
    FinishChunk();
    h.Step();
    EXPECT_EQ(maker->rewardStarsText->text(), "۱/۳");
}

TEST_F(LevelEndTest, RunActionWaitsThenActsTwice) {
    Play(0, 1);
    int calls = 0;
    maker->StartRoutine(maker->RunAction([&] { ++calls; }, 0.5f));
    h.RunFor(0.4f);
    EXPECT_EQ(calls, 0);
    h.RunFor(0.2f);
    // One wait, then two calls in a row: nothing at 0.4 seconds, both by 0.6. An action handed to
    // RunAction must therefore bear being run twice.
    EXPECT_EQ(calls, 2);
}

TEST_F(LevelEndTest, QuittingWritesTheOneLetterLine) {
    Play(0, 1);
    maker->OnApplicationQuit();
    EXPECT_TRUE(harfriz_test::HasLine(h.log(), engine::LogLevel::Info, "C"));
}

TEST_F(LevelEndTest, ALoadThatStopsPartWayIsNotWonAndIsTold) {
    GameClass::currentChapter = 0;
    GameClass::currentLevel = 1;
    h.LoadScene("Game");
    ASSERT_TRUE(maker && maker->isStart);
    // The same level again with the answer row template gone: the load stops part way.
    maker->wordAnswerPackPrefab = nullptr;
    // Loads over a board that was already playing, so isStart has to go back to false rather than
    // keep its old value.
    maker->LoadLevelData();
    EXPECT_FALSE(maker->isStart);
    EXPECT_TRUE(maker->currentCells.empty());
    EXPECT_EQ(DialogCount(), 1);
    const int coins = ORVEXAPI::GetInt("CoinCount", 0);
    // With nothing on the board, the end of a drag must not be taken for a chunk whose words are
    // all found.
    maker->StartRoutine(maker->OnSelectEnd());  // a drag ending on the empty board
    // Longer than the two seconds the end page waits after a win, so a late one would be caught
    // too.
    h.RunFor(3);
    EXPECT_FALSE(maker->end);
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), coins);
    EXPECT_EQ(Stars(0, 1), 0);
    EXPECT_FALSE(maker->datas->IsDoneLevel(0, 1));
}

TEST_F(LevelEndTest, ASaveFolderThatCannotBeWrittenIsToldOnceAndPlayGoesOn) {
    // The hook makes each save fail. It is set before Play, because the first write happens while
    // the level loads.
    engine::SetAtomicWriteHookForTests(
        [](const std::filesystem::path&) { throw std::runtime_error("disk full"); });
    Play(0, 1);
    h.RunFor(0.5f);
    ASSERT_EQ(DialogCount(), 1);  // the current-level entry could not be written
    // The dialog must name the save folder, so that the player knows which place can't be written.
    bool named = false;
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get())
            named = w->descText->text() ==
                    Farsi::ToFarsi(SaveFailureNotice::Message(ORVEXAPI::SaveFolder().string()));
    EXPECT_TRUE(named);
    for (DialogueWindow* w : h.world().FindObjectsOfType<DialogueWindow>())
        if (w != DialogueWindow::instance.get()) w->CloseButton();
    h.RunFor(1);
    // The level plays on from memory; later failures raise no second dialog.
    FinishLevel();
    h.RunFor(3);
    // Writing works again from here, ahead of the restart. The stars and the done flag checked
    // next are those held in memory.
    engine::SetAtomicWriteHookForTests({});
    EXPECT_TRUE(maker->end);
    EXPECT_EQ(Stars(0, 1), static_cast<int>(maker->Chunks.size()));
    EXPECT_TRUE(maker->datas->IsDoneLevel(0, 1));
    EXPECT_EQ(DialogCount(), 0);
    Restart();
    // The restart drops what was in memory, so this answer comes from the disk, where the win was
    // never stored.
    EXPECT_FALSE(data->IsDoneLevel(0, 1));  // nothing reached the disk
}

TEST_F(LevelEndTest, DamagedValuesNeverLockThePlayerOut) {
    // A sound value among the damaged ones: reading must not stop at the first entry that fails.
    ORVEXAPI::SetInt("lightCount", 5);
    // The current level's entries, the sound switch every drag reads, and the coin count.
    for (const char* key : {"Star_0_1", "LEVEL_DONE_TIME_0_1", "LEVEL_IS_DONE_0_1", "fx", "CoinCount"})
        engine::WriteFileAtomic(ORVEXAPI::SaveFolder() / SaveText::FileNameFor(SaveText::EncodeBase64(key)),
                                "not base64!");
    // Needed because values already in memory would hide the damage; after the restart they are
    // read from the files.
    Restart();
    Play(0, 1);
    EXPECT_EQ(wallet->lightCount, 5);  // the wallet reads every key it can
    EXPECT_EQ(wallet->coinCount, 0);
    FinishLevel();  // drags and their sounds
    ASSERT_TRUE(h.RunUntil([&] { return maker->end; }, 5));
    EXPECT_EQ(Stars(0, 1), static_cast<int>(maker->Chunks.size()));
    Restart();
    EXPECT_TRUE(data->IsDoneLevel(0, 1));
    // The unreadable count is taken as 0 and the level pays its 20. The default of -1 shows that
    // the key really was stored again.
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", -1), 20);  // the level's prize over the unreadable count
    EXPECT_TRUE(std::filesystem::exists(ORVEXAPI::SaveFolder().string() + ".damaged"));
}

// A total or a flag that does not read back is rebuilt from the levels' own records, so it
// never re-locks a chapter or pays a prize twice; the damaged file still goes aside.
TEST_F(LevelEndTest, DamagedTotalsAndFlagsAreRebuiltFromTheLevelsRecords) {
    // Overwrites the stored value directly on disk. It shows its effect after a Restart, when the
    // files are read again.
    auto damage = [](const char* key) {
        engine::WriteFileAtomic(ORVEXAPI::SaveFolder() / SaveText::FileNameFor(SaveText::EncodeBase64(key)),
                                "not base64!");
    };
    // A damaged file keeps its name and moves to a folder beside the save folder with ".damaged"
    // added to its name.
    const auto aside = [](const char* key) {
        return std::filesystem::exists(ORVEXAPI::SaveFolder().string() + ".damaged/" +
                                       SaveText::FileNameFor(SaveText::EncodeBase64(key)));
    };
    // The same as the stars stored below, 1 + 2 + 3, so a rebuilt total even one short would leave
    // the chapter locked. The data object survives the restart, and this threshold with it.
    data->chapters[1].unlockStars = 6;

    // The star total: the sum of the levels' stars.
    SessionData::SetLevelStars(0, 0, 1);
    SessionData::SetLevelStars(0, 1, 2);
    SessionData::SetLevelStars(0, 2, 3);
    damage("Stars");
    Restart();
    EXPECT_FALSE(data->IsLockChapter(1));
    EXPECT_EQ(ResourcesManager::Stars(), 6);
    EXPECT_TRUE(aside("Stars"));
    Restart();
    // Read after a second restart with no new damage in between; the default of -1 would show a
    // total that was rebuilt in memory but never saved.
    EXPECT_EQ(ORVEXAPI::GetInt("Stars", -1), 6) << "the rebuilt total is stored";

    struct Case {
        const char* what;
        int chapter, level;
        // Keys spoilt once the records are written; each must have been moved aside by the end of
        // the case.
        std::vector<const char*> damaged;
        std::function<void()> records;  // what the earlier play left beside the damaged keys
        int prize;                      // coins the win pays
    } cases[] = {
        {"a done flag beside the next level's unlock (a time-out)",
         0,
         1,
         {"LEVEL_IS_DONE_0_1"},
         [] {
             ORVEXAPI::SetBool("FirstLevelPrize", true);
             // The next level being unlocked is the evidence: finishing level 1 is what opens
             // level 2, so level 1 was done before and pays nothing now.
             ORVEXAPI::SetBool("LEVEL_IS_LOCK_0_2", false);
         },
         0},
        {"a chapter's last level, done beside the next chapter's flag",
         0,
         2,
         {"LEVEL_IS_DONE_0_2"},
         [] {
             ORVEXAPI::SetBool("FirstLevelPrize", true);
             // A chapter's last level has no next level to vouch for it, so the unlocked next
             // chapter does.
             ORVEXAPI::SetBool("CHAPTER_IS_LOCK_1", false);
         },
         0},
        {"the prize flag beside an earlier win's finish time",
         0,
         0,
         {"FirstLevelPrize"},
         [] { SessionData::SetLevelDoneTime(1, 0, 12); },
         0},
        {"nothing vouches for a flag: the first win pays",
         0,
         1,
         {"LEVEL_IS_DONE_0_1", "CoinCount"},
         [] {},
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Records from the case before could vouch for this one's damaged flags, so each case
        // starts from an empty save.
        ORVEXAPI::ClearSave();
        // Emptied as well, so that aside() can't be satisfied by a file an earlier case left
        // there.
        std::filesystem::remove_all(ORVEXAPI::SaveFolder().string() + ".damaged");
        ORVEXAPI::SetBool("TutorialEnded", true);
        c.records();
        for (const char* key : c.damaged) damage(key);
        Restart();
        Play(c.chapter, c.level);
        // Taken after the level has loaded, so the difference is the win's payment and nothing the
        // load changed.
        const int before = wallet->coinCount;
        FinishLevel();
        ASSERT_TRUE(h.RunUntil([&] { return maker->end; }, 5));
        EXPECT_EQ(wallet->coinCount - before, c.prize);
        EXPECT_EQ(maker->TotalCoinPrize, c.prize);
        for (const char* key : c.damaged) EXPECT_TRUE(aside(key)) << key;
        // One more restart, to show that the replaced flag reached the disk and can be read back.
        Restart();
        EXPECT_TRUE(data->IsDoneLevel(c.chapter, c.level));
    }
}
