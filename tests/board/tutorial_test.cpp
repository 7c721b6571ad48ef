// The tutorial: welcome dialog, level without a clock, the demonstration hand, the one-time
// panel, the end of the tutorial; and the help popup.
#include "BoardFixture.h"
#include "board/TutorialHand.h"
#include "board/TutorialHelp.h"
#include "board/WordAnswerPack.h"
#include "engine/anim/Animation.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"
#include "progress/GameClass.h"
#include "scenes/TutorialTemplates.h"

using namespace harfriz;

namespace {

class TutorialTest : public boardtest::BoardTest {
  protected:
    // The game scene of a player who has not finished the tutorial, on the shipped levels.
    void Enter() {
        GameClass::currentChapter = 0;
        GameClass::currentLevel = 0;
        data = SessionData::LoadAsset();
        engine::ui::Canvas* canvas = menus::MakeCanvas("Canvas", 10);
        DialogueWindow::MakeDialoguePrefab()->Instantiate(&canvas->transform());
        Build(data);
        ORVEXAPI::SetBool("TutorialEnded", false);
        maker->bg = h.world().Create("Bg")->AddComponent<engine::SpriteRenderer>("art/old.svg");
        maker->levelTitle = menus::Label("LevelTitle", &canvas->transform(), "old", 40, {400, 60});
        hand = MakeTutorialHand();
        panel = BuildFirstTutorialPanel(&canvas->transform());
        WireTutorial(*maker, hand, panel);
        Start();
    }
    // Leaving the game: everything of the scene goes, the next start reads the store again.
    void Leave() { h.Restart(); }
    DialogueWindow* Welcome() {
        for (DialogueWindow* d : h.world().FindObjectsOfType<DialogueWindow>())
            if (d != DialogueWindow::instance.get() && !d->closing()) return d;
        return nullptr;
    }
    void CloseWelcome() {
        ASSERT_NE(Welcome(), nullptr);
        Welcome()->CloseButton();
        h.Step();
    }
    // Drags the word the hand shows; false when there is none.
    bool DragShownWord() {
        std::vector<engine::Vector3> path = TutorialHand::Path(*maker);
        if (path.size() < 2) return false;
        Drag(path.front(), path.back());
        return true;
    }

    std::shared_ptr<SessionData> data;
    engine::SceneObject* hand = nullptr;
    engine::SceneObject* panel = nullptr;
};

}  // namespace

TEST_F(TutorialTest, WelcomeDialogOverTheBackdropThenTheLevelThenTheHand) {
    Enter();
    DialogueWindow* d = Welcome();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->descText->text(), Farsi::ToFarsi("به حرف‌ریز خوش آمدی!"));
    EXPECT_FALSE(d->button1->sceneObject().activeSelf());
    EXPECT_FALSE(d->button2->sceneObject().activeSelf());
    EXPECT_TRUE(maker->isTutorialMode);
    EXPECT_FALSE(maker->isStart);
    EXPECT_TRUE(maker->currentCells.empty());
    ASSERT_FALSE(data->chapters[0].background.empty());
    EXPECT_EQ(maker->bg->sprite, data->chapters[0].background);
    EXPECT_EQ(maker->levelTitle->text(), "");

    h.RunFor(3);  // the dialog waits for the player
    EXPECT_TRUE(maker->currentCells.empty());
    EXPECT_FALSE(maker->end);

    CloseWelcome();
    EXPECT_TRUE(maker->isStart);
    EXPECT_FALSE(maker->currentCells.empty());
    h.RunFor(1.9f);
    EXPECT_FALSE(hand->activeSelf());
    h.RunFor(0.2f);
    EXPECT_TRUE(hand->activeSelf());

    // No clock: far past the level's time nothing runs out.
    h.RunFor(maker->LevelTime + 5, 0.1f);
    EXPECT_FLOAT_EQ(maker->Timer, 0);
    EXPECT_FALSE(maker->end);
}

// Closes each raised dialog in its Update, before the dialog's animator ever ran (as the
// autoplayer does in the frame the welcome appears).
struct CloseDialogsAtOnce : engine::Behaviour {
    void Update() override {
        for (DialogueWindow* d : sceneObject().world().FindObjectsOfType<DialogueWindow>())
            if (d != DialogueWindow::instance.get() && !d->closing()) d->CloseButton();
    }
};

TEST_F(TutorialTest, AWelcomeClosedInItsFirstFrameLeavesNoDialogBehind) {
    auto* closer = h.world().Create("Closer")->AddComponent<CloseDialogsAtOnce>();
    Enter();
    closer->SetEnabled(false);
    h.RunFor(0.5f);
    for (DialogueWindow* d : h.world().FindObjectsOfType<DialogueWindow>())
        EXPECT_EQ(d, DialogueWindow::instance.get()) << "a live clone: " << d->sceneObject().name();
    EXPECT_TRUE(maker->isStart);
}

TEST_F(TutorialTest, TheHandTracesTheLettersOfAPossibleWord) {
    Enter();
    CloseWelcome();
    h.RunFor(2.2f);
    ASSERT_TRUE(hand->activeSelf());

    std::vector<WordCell*> cells = TutorialHand::FirstPossibleWordCells(*maker);
    ASSERT_GE(cells.size(), 2u);
    std::string spelled;
    for (WordCell* c : cells) spelled += c->text();
    bool isRow = false;
    for (WordAnswerPack* row : maker->listAnswerPack)
        if (row->canFound && !row->found && row->wordFix == spelled) isRow = true;
    EXPECT_TRUE(isRow) << spelled;
    for (size_t i = 1; i < cells.size(); ++i) {  // neighbours in one line
        engine::Vector3 d = cells[i]->transform().position() - cells[i - 1]->transform().position();
        EXPECT_FLOAT_EQ(std::fabs(d.x) + std::fabs(d.y), 1);
    }

    // One pass: the fingertip starts on the first letter and ends on the last.
    std::vector<engine::Vector3> path = TutorialHand::Path(*maker);
    bool sawStart = false, sawEnd = false;
    for (int i = 0; i < 400 && !(sawStart && sawEnd); ++i) {
        h.Step();
        engine::Vector3 p = hand->transform().position();
        sawStart |= p == path.front();
        sawEnd |= sawStart && p == path.back();
    }
    EXPECT_TRUE(sawStart && sawEnd);
    EXPECT_GT(hand->GetComponent<TutorialHand>()->visual->color.a, 0);
}

TEST_F(TutorialTest, TheFirstWordIsSpelledRightToLeftAsTheHandShowsAndTheSameOnEveryRun) {
    Enter();
    CloseWelcome();
    h.RunFor(2.2f);
    const std::string first = maker->words.front();
    // A Persian reader's drag: from the word's first letter on the right to its last.
    std::vector<WordCell*> cells = TutorialHand::FirstPossibleWordCells(*maker);
    ASSERT_EQ(cells.size(), 2u) << boardtest::Picture(*maker);
    EXPECT_EQ(cells[0]->text() + cells[1]->text(), first);
    EXPECT_EQ(cells[0]->transform().position().y, cells[1]->transform().position().y);
    EXPECT_EQ(cells[0]->transform().position().x, cells[1]->transform().position().x + 1)
        << boardtest::Picture(*maker);
    const std::string board = boardtest::Picture(*maker);

    // The other way its letters spell a dictionary word of two letters, a scrap: wrong.
    Drag(cells[1]->transform().position(), cells[0]->transform().position());
    EXPECT_TRUE(maker->foundWords.empty());
    EXPECT_EQ(effects.back().clip, maker->wrongSound);
    ASSERT_TRUE(DragShownWord());
    EXPECT_EQ(maker->foundWords, std::vector<std::string>{first});

    Leave();
    Enter();
    CloseWelcome();
    EXPECT_EQ(boardtest::Picture(*maker), board) << "the tutorial board is the same on every run";
}

TEST_F(TutorialTest, FirstWordHidesTheHandAndShowsThePanelOnce) {
    Enter();
    CloseWelcome();
    h.RunFor(2.2f);
    ASSERT_TRUE(DragShownWord());
    ASSERT_EQ(maker->foundWords.size(), 1u);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(maker->showTutHandFlag);

    panel->SetActive(false);  // the player taps OK
    h.RunFor(1.5f);
    ASSERT_TRUE(DragShownWord());
    int accepted = 0;
    for (const auto& e : effects) accepted += e.clip == maker->currectSound;
    EXPECT_EQ(accepted, 2);
    EXPECT_FALSE(panel->activeSelf());
}

// From the keys alone: the first word spelled from the cursor, then the panel's OK button has
// the focus, so Enter closes it.
TEST_F(TutorialTest, OnTheKeysThePanelAfterTheFirstWordClosesWithEnter) {
    Enter();
    CloseWelcome();
    h.RunFor(2.2f);
    std::vector<engine::Vector3> path = TutorialHand::Path(*maker);
    ASSERT_GE(path.size(), 2u);
    h.PressKey(engine::Key::Space);  // the keys are in use; the cursor's letter starts a run
    for (size_t i = 1; i < path.size(); ++i)
        h.PressKey(path[i].x < path[0].x ? engine::Key::Left : engine::Key::Right);
    h.PressKey(engine::Key::Return);
    ASSERT_EQ(maker->foundWords.size(), 1u);
    h.Step();
    ASSERT_TRUE(panel->activeSelf());
    h.PressKey(engine::Key::Return);
    h.Step();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(TutorialTest, LeavingUnfinishedBringsTheWelcomeBack) {
    Enter();
    CloseWelcome();
    Leave();
    Enter();
    EXPECT_NE(Welcome(), nullptr);
    EXPECT_FALSE(maker->isStart);
}

TEST_F(TutorialTest, TheFirstFinishedLevelEndsTheTutorialForGood) {
    Enter();
    CloseWelcome();
    for (int guard = 0; guard < 200 && !maker->end; ++guard) {
        if (!DragShownWord()) h.Step();
        h.RunFor(0.1f);
    }
    ASSERT_TRUE(maker->end);
    EXPECT_TRUE(ORVEXAPI::GetBool("TutorialEnded", false));
    EXPECT_FLOAT_EQ(maker->Timer, 0);  // the clock never ran: every chunk earned its star

    Leave();  // the flag is on disk: the next entry takes the normal start
    EXPECT_TRUE(ORVEXAPI::GetBool("TutorialEnded", false));
}

// ---- help popup ----------------------------------------------------------------------

TEST(TutorialHelpTest, ShownOnFirstEnableCountedAndHiddenFiveSecondsAfterShowHelp) {
    engine::Harness h;
    engine::ui::Canvas* canvas = menus::MakeCanvas("Canvas", 10);
    tutorial_help* help = BuildTutorialHelp(&canvas->transform());
    h.Step();
    EXPECT_TRUE(h.log().Contains("tsssst"));
    EXPECT_TRUE(help->help->activeSelf());

    help->ShowHelp();
    help->ShowHelp();
    EXPECT_EQ(engine::Prefs::GetInt("HelpShowed", 0), 2);
    auto* anim = help->help->GetComponent<engine::Animation>();
    h.RunFor(4.9f);
    EXPECT_TRUE(help->showHelp);
    EXPECT_FALSE(anim->IsPlaying("HideHelp"));
    h.RunFor(0.2f);
    EXPECT_FALSE(help->showHelp);
    EXPECT_EQ(anim->currentClip(), "HideHelp");
    EXPECT_FALSE(help->help->GetComponent<engine::ui::Image>()->raycastTarget());

    help->HideHelp();  // already hidden: nothing more happens
    EXPECT_FALSE(help->showHelp);
}
