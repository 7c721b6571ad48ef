// Extra words: the collection, the bonus every ten words, the window and the board's side.
#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "board/ExtraWordsWindow.h"
#include "board/SeperateLetterUI.h"
#include "board/WordDB.h"
#include "engine/anim/Animation.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "presentation/Farsi.h"
#include "progress/ResourcesManager.h"
#include "progress/ShareResource.h"
#include "scenes/ExtraWordsTemplates.h"
#include "tests/services/AnalyticsLines.h"
#include "text/Strings.h"

using namespace harfriz;
using engine::Key;

namespace {

// The window as the game scene builds it, with the heads-up button and a wallet.
class ExtraWordsTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(); }
    // Settings outlive a single test, so a "dev.shortcuts" value set by one is dropped here before
    // the next begins.
    void TearDown() override { engine::Settings::Reset(); }

    // Used for the first scene and again after a restart, so it assigns the wallet, window and
    // button anew. The button's ring and count are handed to the window before the step that runs
    // the start hooks; that is how a stored list shows up in the count without a call to UpdateUI.
    void Open() {
        wallet = h.world().Create("ResourcesManager")->AddComponent<ResourcesManager>();
        engine::ui::Canvas* canvas = menus::MakeCanvas("Canvas", 10);
        window = BuildExtraWordsWindow(&canvas->transform());
        button = BuildExtraWordsButton(&canvas->transform(), {400, 800});
        window->uiProgress = button.progress;
        window->foundCountTxt = button.count;
        h.Step();  // starts
    }
    // A restart: everything of the scene goes, the store is read again.
    void Reopen() {
        // From here until Open returns, the fixture's pointers still refer to the old scene. A
        // test must not carry its own copies of them, or of texts in the list, across this call.
        h.Restart();
        Open();
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        // Skips null entries and texts whose object is already marked for destruction, so the
        // result is what remains in the list, in display order and in the shaped form.
        for (auto& t : window->allTexts)
            if (t && !t->sceneObject().destroyRequested()) out.push_back(t->text());
        return out;
    }
    // A distinct Persian word for each number: the same four letters followed by the digits of i.
    static std::string Word(int i) { return "\u06a9\u0644\u0645\u0647" + std::to_string(i); }

    engine::Harness h;
    ResourcesManager* wallet = nullptr;
    ExtraWordsWindow* window = nullptr;
    ExtraWordsButtonParts button;
};

}  // namespace

TEST_F(ExtraWordsTest, FreshInstallShowsAnEmptyList) {
    EXPECT_TRUE(window->inventory.empty());
    EXPECT_TRUE(Items().empty());
    // The count is written in Persian digits, so an empty list reads "۰" and not "0".
    EXPECT_EQ(button.count->text(), "۰");
    EXPECT_FLOAT_EQ(button.progress->fillAmount(), 0);
    EXPECT_TRUE(window->CanAddWord(Word(1)));
}

TEST_F(ExtraWordsTest, WordsAreStoredShapedInTheListAndRefusedOnce) {
    window->AddExtraWord(Word(1));
    window->AddExtraWord(Word(2));
    // The list shows the shaped form while the store, checked next, keeps the word as it was
    // passed in. Comparing the two with the same string would fail.
    EXPECT_EQ(Items(), (std::vector<std::string>{Farsi::ToFarsi(Word(1)), Farsi::ToFarsi(Word(2))}));
    EXPECT_EQ(nlohmann::json::parse(ORVEXAPI::GetString("Inventory", "")),
              nlohmann::json({Word(1), Word(2)}));
    EXPECT_NE(ORVEXAPI::GetString("Inventory", "").find('\n'), std::string::npos);  // one word a line
    EXPECT_FALSE(window->CanAddWord(Word(1)));

    // Back in a later scene: the list is read back, and a counted word stays refused.
    Reopen();
    EXPECT_EQ(window->inventory, (std::vector<std::string>{Word(1), Word(2)}));
    EXPECT_EQ(Items().size(), 2u);
    EXPECT_EQ(button.count->text(), "۲");
    EXPECT_FALSE(window->CanAddWord(Word(2)));
}

TEST_F(ExtraWordsTest, TheTenthWordEmptiesTheListAndPaysAfterTheShower) {
    // Fixes the bonus at the 50 coins that the wallet, the stored count and the analytics line are
    // compared with below.
    ShareResource::instance()->extraWordCoins = 50;
    const int before = wallet->coinCount;
    // Nine words is the last count at which the list survives; the tenth triggers the payout.
    for (int i = 1; i <= 9; ++i) window->AddExtraWord(Word(i));
    EXPECT_EQ(Items().size(), 9u);
    window->AddExtraWord(Word(10));
    EXPECT_TRUE(window->inventory.empty());
    EXPECT_TRUE(window->allTexts.empty());
    // A word leaves two records: its entry in "Inventory", emptied at once by the tenth word, and
    // its own "FoundExtra." flag, which stays. The flag is why Word(3) is still refused at the end
    // of this test.
    EXPECT_EQ(ORVEXAPI::GetString("Inventory", ""), "[]");
    EXPECT_TRUE(ORVEXAPI::GetBool("FoundExtra." + Word(10), false));

    // The coins are credited late: at 1.1 s the shower runs and the wallet is unchanged, at 1.1 +
    // 1.4 = 2.5 s the 50 coins are in, and at 3.5 s the flying coins are gone.
    h.RunFor(1.1f);
    EXPECT_EQ(wallet->coinCount, before);
    EXPECT_FALSE(h.world().FindObjectsOfType<ExtraWordCoinAdder>().empty());  // the shower is on
    h.RunFor(1.4f);
    EXPECT_EQ(wallet->coinCount, before + 50);
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), before + 50);
    EXPECT_EQ(harfriz_test::AnalyticsLines(h.dataDir()),
              std::vector<std::string>{harfriz_test::CoinSourceLine(50, "Game", "ExtraWords")});
    h.RunFor(1.0f);
    EXPECT_TRUE(h.world().FindObjectsOfType<ExtraWordCoinAdder>().empty());  // every coin has landed

    window->AddExtraWord(Word(11));
    EXPECT_EQ(window->inventory, std::vector<std::string>{Word(11)});
    EXPECT_FALSE(window->CanAddWord(Word(3)));  // counted words stay counted after a payout
}

TEST_F(ExtraWordsTest, ABonusCutShortIsPaidAtTheNextStart) {
    const int before = wallet->coinCount;
    for (int i = 1; i <= 10; ++i) window->AddExtraWord(Word(i));
    h.RunFor(1.2f);  // the player leaves in the middle of the shower
    Reopen();
    // Reopen runs a single frame, so the owed coins arrive with the start hooks and do not wait
    // for another shower.
    EXPECT_EQ(wallet->coinCount, before + 50);
    // The default of -1 tells a stored zero from a key that was never written; only a debt that
    // was recorded and then cleared passes.
    EXPECT_EQ(ORVEXAPI::GetInt(ExtraWordsWindow::kPendingKey, -1), 0);
    Reopen();
    EXPECT_EQ(wallet->coinCount, before + 50);  // once only
    EXPECT_EQ(harfriz_test::AnalyticsLines(h.dataDir()).size(), 1u);
}

TEST_F(ExtraWordsTest, TheCKeyPaysOnlyWithTheDeveloperShortcutsOn) {
    struct Case {
        const char* setting;
        int paid;
    };
    // The three cases share one scene and wallet, so the settings are reset and the balance is
    // read again in each. A null setting stands for a key that was never set.
    for (Case c : {Case{nullptr, 0}, Case{"false", 0}, Case{"true", 50}}) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        engine::Settings::Reset();
        if (c.setting) engine::Settings::Set("dev.shortcuts", c.setting);
        const int before = wallet->coinCount;
        h.PressKey(Key::C);
        // Slightly longer than the 2.5 s after which a tenth word's bonus has been credited, so a
        // payment would show up in the cases that expect none too.
        h.RunFor(2.6f);
        EXPECT_EQ(wallet->coinCount, before + c.paid);
        EXPECT_TRUE(window->inventory.empty());
    }
}

TEST_F(ExtraWordsTest, ShowFillsTheWindowAndExitClosesIt) {
    for (int i = 1; i <= 4; ++i) window->AddExtraWord(Word(i));
    window->Show();
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(window->title->text(), Farsi::ToFarsi("کلمه‌های اضافه"));
    EXPECT_EQ(window->desc1->text(), Farsi::ToFarsi(Strings::Get("extra.about")));
    EXPECT_EQ(window->desc2->text(), Farsi::ToFarsi(Strings::Get("extra.note")));
    EXPECT_EQ(window->bonusCoinText->text(), Strings::Number(ShareResource::instance()->extraWordCoins));
    // Four words out of the ten that earn a bonus: 4 / 10 = 0.4.
    EXPECT_FLOAT_EQ(window->windowProgress->value(), 0.4f);
    auto* anim = window->GetComponent<engine::Animation>();
    EXPECT_TRUE(anim->IsPlaying("ShowExtraWords"));
    h.RunFor(0.5f);
    EXPECT_FLOAT_EQ(window->transform().localScale().x, 1);

    window->Exit();
    EXPECT_FALSE(window->visible);
    h.RunFor(0.5f);
    EXPECT_EQ(anim->currentClip(), "HideExtraWord");
    EXPECT_FLOAT_EQ(window->transform().localScale().x, 0);  // closed: takes no pointer
}

TEST_F(ExtraWordsTest, TheProgressRingMovesToTheCountAfterUpdateUI) {
    for (int i = 1; i <= 5; ++i) window->AddExtraWord(Word(i));
    EXPECT_EQ(button.count->text(), "۰");  // refreshed when the letters arrive, not here
    window->UpdateUI();
    EXPECT_EQ(button.count->text(), "۵");
    // One frame is enough to start the ring but not to finish it: it must lie strictly between 0
    // and the target of 5 / 10 = 0.5. Once there, updateUiProgress goes false.
    h.Step();
    EXPECT_GT(button.progress->fillAmount(), 0);
    EXPECT_LT(button.progress->fillAmount(), 0.5f);
    h.RunFor(2);
    EXPECT_FLOAT_EQ(button.progress->fillAmount(), 0.5f);
    EXPECT_FALSE(window->updateUiProgress);
}

// ---- on the board ------------------------------------------------------------------

namespace {

class ExtraWordsBoardTest : public boardtest::BoardTest {
  protected:
    // Lays "cat" in row 0 and "dog" in row 1 above it. Only "dog" is a target, so "cat" is in the
    // dictionary without having an answer row, which makes it an extra word. Manual comes first
    // because it creates the controller that the cells and targets are added to.
    void Lay() {
        Manual();
        WordDB::instance()->dic().LoadText("cat\ndog\nact\n");
        Word("cat", 0, 0, true);
        Word("dog", 0, 1, true);
        Targets({"dog"});
    }
    // Looked up through the controller at each call, since laying the board again after a restart
    // creates a new controller.
    ExtraWordsWindow* window() const { return maker->extraWordWindow.get(); }
    // Judges by the latest effect alone and is false when none was played, so an earlier wrong
    // sound can linger unless `effects` is cleared.
    bool LastWasWrong() const { return !effects.empty() && effects.back().clip == maker->wrongSound; }
};

}  // namespace

TEST_F(ExtraWordsBoardTest, ADictionaryWordIsCollectedOnceAndItsCellsStay) {
    Lay();
    const size_t cells = maker->currentCells.size();
    Drag({0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(window()->inventory, std::vector<std::string>{"cat"});
    EXPECT_EQ(maker->currentCells.size(), cells);
    EXPECT_FALSE(LastWasWrong());

    Drag({0, 0, 0}, {2, 0, 0});  // the same word again
    EXPECT_TRUE(LastWasWrong());
    EXPECT_EQ(window()->inventory.size(), 1u);
}

TEST_F(ExtraWordsBoardTest, ScrapsGetTheWrongFeedbackAndAreNotCollected) {
    Lay();
    // "ca" is a dictionary word of two letters; "tac" is one the never-list excludes.
    WordDB::instance()->dic().LoadText("cat\ndog\nact\nca\ntac\n");
    WordDB::instance()->never.LoadText("tac\n");
    struct Case {
        // Columns in row 0 where the drag starts and ends; from 2 to 0 reads "cat" backwards as
        // "tac".
        float from, to;
        const char* spelled;
        bool wrong;
    } cases[] = {{0, 1, "ca", true}, {2, 0, "tac", true}, {0, 2, "cat", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelled);
        // Without this, the accepted "cat" could be judged by the wrong sound left over from
        // "tac".
        effects.clear();
        Drag({c.from, 0, 0}, {c.to, 0, 0});
        EXPECT_EQ(LastWasWrong(), c.wrong);
    }
    EXPECT_EQ(window()->inventory, std::vector<std::string>{"cat"});
}

TEST_F(ExtraWordsBoardTest, ACountedWordIsRefusedInALaterLevel) {
    Lay();
    Drag({0, 0, 0}, {2, 0, 0});
    ASSERT_EQ(window()->inventory.size(), 1u);

    // A later level, after a restart: a new scene over the store read again.
    h.Restart();
    // The list belongs to the fixture and survives the restart, so effects of the first level are
    // dropped before the second drag is judged.
    effects.clear();
    Lay();
    Drag({0, 0, 0}, {2, 0, 0});
    EXPECT_TRUE(LastWasWrong());
    // The single entry was read back from the store; the refused drag did not add a second one.
    EXPECT_EQ(window()->inventory, std::vector<std::string>{"cat"});
}

TEST_F(ExtraWordsBoardTest, LettersFlyToTheButtonWhichBumpsAndTheCountFollows) {
    Lay();
    engine::ui::Canvas* canvas = menus::MakeCanvas("Canvas", 10);
    ExtraWordsButtonParts parts = BuildExtraWordsButton(&canvas->transform(), {400, 800});
    WireExtraWords(*maker, *window(), parts);
    engine::SceneObject* end = h.world().Create("ExtraWordEndPos");
    end->transform().SetPosition({3, 6, 0});
    // The flying letters become children of this object, which is how they are found below.
    maker->extraWordEndPos = end;
    h.Step();

    Drag({0, 0, 0}, {2, 0, 0});
    auto letters = h.world().FindObjectsOfType<SeperateLetterUI>();
    std::vector<SeperateLetterUI*> flying;
    // The answer row of "dog" has letters of the same type, so only those under the end position
    // count as flying.
    for (SeperateLetterUI* l : letters)
        if (l->transform().parent() == &end->transform()) flying.push_back(l);
    ASSERT_EQ(flying.size(), 3u);
    EXPECT_TRUE(flying[0]->animating && flying[0]->animateFade);
    EXPECT_EQ(flying[0]->textAnim->text, "c");
    EXPECT_TRUE(parts.button->GetComponent<engine::Animation>()->IsPlaying("Bump"));
    // The word is already collected, but the count waits for the letters to land, while the bump
    // starts at once.
    EXPECT_EQ(parts.count->text(), "۰");

    // Just over the one second that a letter's flight takes.
    h.RunFor(1.1f);
    EXPECT_EQ(parts.count->text(), "۱");
    EXPECT_EQ(end->transform().childCount(), 0);  // landed and gone

    // The button opens the window, which blocks the board.
    parts.button->Click();
    EXPECT_TRUE(window()->visible);
}
