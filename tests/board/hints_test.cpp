// The three hints: how they are paid (stock, coins, or a refusal with the question whether
// to watch a video), a hint with nothing to mark refused for free, what each marks, and the
// analytics event of each purchase.
#include "BoardFixture.h"
#include "board/SeperateLetterUI.h"
#include "board/WordAnswerPack.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "online/AdsManager.h"
#include "online/MyKorvelManager.h"
#include "presentation/Farsi.h"
#include "progress/ResourcesManager.h"
#include "scenes/GameLook.h"
#include "tests/online/FakeAdNetwork.h"
#include "tests/services/AnalyticsLines.h"
#include "text/Strings.h"

using namespace boardtest;
using harfriz::DialogueWindow;
using harfriz::MyKorvelManager;
using harfriz::ResourcesManager;
using harfriz::WordAnswerPack;
using harfriz_test::Fake;

namespace {

// Exercises the paid hints on small hand-made boards, through the calls the buttons make on the
// board. SetUp joins a board to a wallet and to an ad manager that talks to a fake network, then
// empties the hint stock. A test lays out words, grants stock or coins, calls a hint, and reads
// the outcome from the marks on the cells, the wallet, the open dialog, the last sound and the
// analytics lines. Sounds and the refusal animation are short lived, so they are read right after
// the hint.
class Hints : public BoardTest {
  protected:
    ResourcesManager* wallet = nullptr;
    MyKorvelManager* korvel = nullptr;
    harfriz_test::FakeAdNetwork* net = nullptr;

    void SetUp() override {
        auto fake = std::make_unique<harfriz_test::FakeAdNetwork>();
        // The platform takes ownership on the next line; this raw pointer stays behind so that
        // tests can count the ads that were requested.
        net = fake.get();
        // The fake is in place before the ad components are created, so whenever they first ask
        // the platform for ads they get it.
        h.engine().platform().ads = std::move(fake);
        Manual();
        maker->wordAnswerPackPrefab = harfriz::look::AnswerRowPrefab({.letterSpacing = 0.5f});
        wallet = h.world().Create("ResourcesManager")->AddComponent<ResourcesManager>();
        engine::SceneObject* ads = h.world().Create("AdsManager");
        korvel = ads->AddComponent<MyKorvelManager>();
        ads->AddComponent<harfriz::AdsManager>()->korvel = korvel;
        for (auto* clip : {&maker->magnifierSound, &maker->lightSound, &maker->reArrangeSound})
            *clip = engine::AudioClip::Silent("hint", 0.1);
        // A clip of its own, because Refused() recognises a refusal by comparing clips.
        maker->noPowerUpSound = engine::AudioClip::Silent("noPowerUp", 0.1);
        maker->magnifierBTN = h.world().Create("MagnifierBTN");
        auto* refuse = maker->magnifierBTN->AddComponent<engine::Animation>();
        // Left to play by itself, the animation would already satisfy half of Refused() before any
        // hint was refused.
        refuse->playAutomatically = false;
        refuse->AddClip(engine::AnimationClip("Refused", 0.3f));
        h.Step();
        // Zeroed after the first step, so stock the wallet sets while starting up does not
        // survive. coinCount is not reset here; a test that buys something sets it first.
        wallet->magCount = wallet->lightCount = wallet->reaarangeCount = 0;
    }
    // Two readable words: "ab" along row 0 and "cd" up column 3.
    void TwoWords() {
        // The lone "x" fills column 2 between the two words and belongs to neither target, so it
        // must never turn up in Helped().
        Targets({"ab", "cd"});
        Word("ab", 0, 0, true);
        Cell("x", "x", 2, 0);
        Word("cd", 3, 0, false);
        maker->HighLightPossibleWordPacks(1);
        ASSERT_TRUE(maker->listAnswerPack[0]->canFound && maker->listAnswerPack[1]->canFound);
    }
    // Codes come in the order of currentCells, not in the order of marking. A code is the word
    // followed by the letter's index: "ab1" is the b of "ab".
    std::vector<std::string> Helped() const {
        std::vector<std::string> out;
        for (WordCell* c : maker->currentCells)
            if (c->helped) out.push_back(c->code);
        return out;
    }
    std::vector<std::string> AnalyticsLines() const { return harfriz_test::AnalyticsLines(h.dataDir()); }
    // The dialog up now (not the template), or null.
    DialogueWindow* Question() {
        // The search also returns the shared template, and an answered dialog that is still
        // closing. Both are passed over, so a test can answer one question and then look for the
        // next.
        for (DialogueWindow* d : h.world().FindObjectsOfType<DialogueWindow>())
            if (d != DialogueWindow::instance.get() && !d->closing()) return d;
        return nullptr;
    }
    // A refusal needs both signs: the refusal clip as the latest sound, and the button's animation
    // still running. That clip lasts 0.3 seconds, so letting the clock run on before asking loses
    // the second sign.
    bool Refused() const {
        return !effects.empty() && effects.back().clip == maker->noPowerUpSound &&
               maker->magnifierBTN->GetComponent<engine::Animation>()->IsPlaying("Refused");
    }
};

// Builds the whole line as text, since the tests compare lines as strings: the order of the fields
// and the missing spaces matter as much as the values.
std::string Sink(const std::string& currency, int amount, const std::string& id) {
    return R"({"event":"resource","flow":"sink","currency":")" + currency + R"(","amount":)" +
           std::to_string(amount) + R"(,"itemType":"Help","itemId":")" + id + R"("})";
}

}  // namespace

TEST_F(Hints, ExactlyThePriceBuysOneCoinLessAsksAboutAVideoThatThenBuysTheHint) {
    TwoWords();
    // Exactly the price is enough: magCost coins leave 0, and the first letter, ab0, is marked.
    wallet->coinCount = wallet->magCost;
    maker->MagnifierHelp();
    EXPECT_EQ(wallet->coinCount, 0);
    EXPECT_EQ(Helped(), std::vector<std::string>{"ab0"});
    EXPECT_EQ(effects.back().volume, 0.2f);

    // One coin short, a video ready: refused, and asked first; no video starts yet.
    wallet->coinCount = wallet->magCost - 1;
    // Makes a video ready. Without one the refusal would lead to the "no video" message and not to
    // the question.
    Fake(korvel->rewardedAd).Fill();
    maker->MagnifierHelp();
    EXPECT_EQ(wallet->coinCount, wallet->magCost - 1);
    EXPECT_EQ(Helped(), std::vector<std::string>{"ab0"});
    EXPECT_TRUE(Refused());
    EXPECT_EQ(effects.back().volume, 0.2f);
    EXPECT_FALSE(MyKorvelManager::showAdCalled);
    EXPECT_FALSE(Fake(korvel->rewardedAd).shown);
    DialogueWindow* ask = Question();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->descText->text(),
              harfriz::Farsi::ToFarsi("یک ویدیو ببین و " + harfriz::Strings::Number(wallet->magCost) +
                                      " سکه بگیر؟"));

    // "Watch": the video runs; once watched, its coins buy the magnifier at once.
    ask->ActButton1();
    // Keeps hold of the ad that is shown, so the calls below still reach it if the manager puts
    // another one in rewardedAd.
    auto video = korvel->rewardedAd;
    ASSERT_TRUE(Fake(video).shown);
    EXPECT_EQ(korvel->visitAdReason, "Magnifier");
    EXPECT_EQ(MyKorvelManager::visitAdReasonCost, wallet->magCost);
    // The reward comes before the close. A close without it buys nothing, as the next test shows.
    Fake(video).Earn("coins", 1);
    Fake(video).Close();
    EXPECT_EQ(Helped(), (std::vector<std::string>{"ab0", "ab1"}));
    // The reward is worth the price, not the 1 the network reports: (magCost - 1) + magCost -
    // magCost leaves magCost - 1. Crediting 1 coin would have left 0.
    EXPECT_EQ(wallet->coinCount, wallet->magCost - 1);
    EXPECT_EQ(AnalyticsLines().back(), Sink("Coin", wallet->magCost, "Magnifier"));
}

// Goes through three ways to get nothing: declining the question, closing the video before its
// reward, and asking when no video is ready.
TEST_F(Hints, AVideoClosedEarlyOrDeclinedBuysNothingAndNoReadyVideoIsSaidPlainly) {
    TwoWords();
    wallet->coinCount = 0;
    Fake(korvel->rewardedAd).Fill();
    maker->MagnifierHelp();
    ASSERT_NE(Question(), nullptr);
    Question()->ActButton2();  // "no, thanks"
    // Gives a wrongly started video time to appear, and the answered dialog time to close.
    h.RunFor(1);
    EXPECT_FALSE(Fake(korvel->rewardedAd).shown);

    // Declining did not use up the ready video, so the same question comes again.
    maker->MagnifierHelp();
    Question()->ActButton1();
    h.RunFor(1);
    Fake(korvel->rewardedAd).Close();  // before the reward
    EXPECT_TRUE(Helped().empty());
    EXPECT_EQ(wallet->coinCount, 0);

    // Nothing ready: no question that promises a video, a plain word instead and a video
    // fetched for next time.
    ASSERT_FALSE(korvel->VideoReady(harfriz::AdType::RewardedVideo));
    // Precondition met: the closed video left none ready. From this count, exactly one new request
    // must follow, and it must still be loading.
    const size_t made = net->rewarded.size();
    maker->MagnifierHelp();
    DialogueWindow* told = Question();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->descText->text(), harfriz::Farsi::ToFarsi(harfriz::Strings::Get("ads.noVideo")));
    // There is nothing to choose here, so the second button is hidden.
    EXPECT_FALSE(told->button2->sceneObject().activeSelf());
    EXPECT_EQ(net->rewarded.size(), made + 1);
    EXPECT_TRUE(net->rewarded.back()->loading);
    EXPECT_FALSE(MyKorvelManager::showAdCalled);
}

// Five hints, of which one costs coins. The item id depends on the call as well as the payment:
// MagnifierHelp2 logs "help" when it uses stock, but "Magnifier" when it pays with coins.
TEST_F(Hints, StockIsUsedBeforeCoinsWithTheItemIdOfEachHint) {
    TwoWords();
    wallet->coinCount = 1000;
    wallet->magCount = 1;
    wallet->lightCount = 1;
    wallet->reaarangeCount = 1;
    maker->MagnifierHelp();
    maker->MagnifierHelp2();  // the stock is gone: paid with coins
    // Refilled so that the second MagnifierHelp2 goes the stock way, after the first went the coin
    // way.
    wallet->magCount = 1;
    maker->MagnifierHelp2();
    maker->LightHelp();
    // Last, because it replaces the board the other hints mark.
    maker->ReArangeRemainWords();
    EXPECT_EQ(wallet->coinCount, 1000 - wallet->magCost);
    EXPECT_EQ(wallet->magCount + wallet->lightCount + wallet->reaarangeCount, 0);
    EXPECT_EQ(AnalyticsLines(), (std::vector<std::string>{
                                    Sink("Magnifier", 1, "Magnifier"),
                                    Sink("Coin", wallet->magCost, "Magnifier"), Sink("Magnifier", 1, "help"),
                                    Sink("Light", 1, "Light"), Sink("ReArrange", 1, "ReArrange")}));
}

TEST_F(Hints, MagnifiersUncoverAWordLetterByLetterThenTheNextAndAreRefusedForFreeWhenNothingIsLeft) {
    TwoWords();
    // Five prices for four letters: after four marks one price is left, and the refused fifth call
    // must leave it alone.
    wallet->coinCount = 5 * wallet->magCost;
    for (int i = 0; i < 4; ++i) maker->MagnifierHelp();
    EXPECT_EQ(Helped(), (std::vector<std::string>{"ab0", "ab1", "cd0", "cd1"}));
    maker->MagnifierHelp();
    EXPECT_EQ(Helped().size(), 4u);
    EXPECT_EQ(wallet->coinCount, wallet->magCost);
    EXPECT_TRUE(Refused());
    // Nothing to mark is refused before the price is looked at: no question about a video.
    wallet->coinCount = 0;
    maker->MagnifierHelp();
    EXPECT_EQ(Question(), nullptr);
}

TEST_F(Hints, EveryHintWithNothingLeftToMarkIsRefusedAndCostsNothing) {
    TwoWords();
    maker->lightBTN = maker->reArrangeBTN = maker->magnifierBTN;  // one button shows each refusal
    // The cases share one board and run in order, so what one spend() uses up stays used. Light
    // marks the slots of the answer rows while the magnifiers mark board cells, which is why
    // exhausting the first leaves the second something to use up.
    struct Case {
        const char* name;
        std::function<void()> hint;
        std::function<void()> spend;  // uses up what the hint could mark
    } cases[] = {
        {"light", [&] { maker->LightHelp(); },
         [&] {
             for (WordAnswerPack* row : maker->listAnswerPack)
                 for (auto* slot : row->letters) slot->helped = true;
         }},
        {"magnifier by code", [&] { maker->MagnifierHelp2(); },
         [&] {
             for (WordCell* c : maker->currentCells) c->helped = true;
         }},
        {"rearrange", [&] { maker->ReArangeRemainWords(); }, [&] { maker->foundWords = maker->words; }},
    };
    // Stock and coins are both plentiful, so a refusal below can't come from being unable to pay.
    wallet->lightCount = wallet->magCount = wallet->reaarangeCount = 1;
    wallet->coinCount = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spend();
        // A refusal sound left from the case before would otherwise pass for this one's.
        effects.clear();
        c.hint();
        EXPECT_TRUE(Refused());
    }
    EXPECT_EQ(wallet->lightCount + wallet->magCount + wallet->reaarangeCount, 3);
    EXPECT_EQ(wallet->coinCount, 1000);
    EXPECT_TRUE(AnalyticsLines().empty());
}

TEST_F(Hints, MagnifierByCodeSkipsCodesWithoutACell) {
    // "a b": the space has no cell, so its index is passed over.
    Targets({"a b"});
    // The index in a code counts the space: a is 0 and b is 2, so no cell carries "a b1".
    Cell("a", "a b0", 0, 0);
    Cell("b", "a b2", 1, 0);
    maker->HighLightPossibleWordPacks(1);
    wallet->coinCount = 0;
    // With a video ready, the missing question is down to this hint and not to an empty network.
    Fake(korvel->rewardedAd).Fill();
    maker->MagnifierHelp2();  // no coins: refused, and no video is offered for this one
    EXPECT_TRUE(Refused());
    EXPECT_EQ(Question(), nullptr);
    EXPECT_FALSE(MyKorvelManager::showAdCalled);

    // Three prices for two letters; the third call is refused and one price remains.
    wallet->coinCount = 3 * wallet->magCost;
    maker->MagnifierHelp2();
    maker->MagnifierHelp2();
    EXPECT_EQ(Helped(), (std::vector<std::string>{"a b0", "a b2"}));
    maker->MagnifierHelp2();  // nothing left: refused for free
    EXPECT_EQ(Helped().size(), 2u);
    EXPECT_EQ(wallet->coinCount, wallet->magCost);
}

TEST_F(Hints, TheLightWalksOnlyLetterSlotsAndShowsTheLetter) {
    Targets({"a b", "cd"});
    Cell("a", "a b0", 0, 0);
    Cell("b", "a b2", 1, 0);
    Word("cd", 2, 0, false);
    maker->HighLightPossibleWordPacks(1);
    // Three lights for the first three slots: the a and b of "a b", then the c of "cd". The d
    // stays dark.
    wallet->coinCount = 3 * wallet->lightCost;
    for (int i = 0; i < 3; ++i) maker->LightHelp();
    h.RunFor(0.5f);
    const WordAnswerPack* spaced = maker->listAnswerPack[0];
    // The space gets no slot, so letters[1] is the b although its index in the word is 2.
    ASSERT_EQ(spaced->letters.size(), 2u);
    EXPECT_TRUE(spaced->letters[0]->helped && spaced->letters[1]->helped);
    EXPECT_TRUE(spaced->letters[1]->text->sceneObject().activeSelf());
    EXPECT_TRUE(maker->listAnswerPack[1]->letters[0]->helped);
    EXPECT_FALSE(maker->listAnswerPack[1]->letters[1]->helped);
}

TEST_F(Hints, APaidRearrangeMarksTheNewBoardAtOnce) {
    TwoWords();
    // Exactly both prices: the rearrange leaves magCost, and the magnifier then brings the wallet
    // to 0.
    wallet->coinCount = wallet->rearrangeCost + wallet->magCost;
    maker->ReArangeRemainWords();
    EXPECT_EQ(wallet->coinCount, wallet->magCost);
    h.Step();  // the old cells are gone now
    // Checked after the step on purpose: a row still pointing at the cells of the old board would
    // fail here.
    for (WordAnswerPack* row : maker->listAnswerPack)
        for (auto& c : row->currectWords) EXPECT_TRUE(c) << row->word;
    maker->MagnifierHelp();
    // The mark lands on a cell of the new board.
    EXPECT_EQ(Helped().size(), 1u);
    EXPECT_EQ(wallet->coinCount, 0);
}

TEST_F(Hints, TashvighPlaysOneOfItsSoundsAtFullVolume) {
    // With no sounds to choose from the call must do nothing, rather than index an empty list.
    maker->sounds.clear();
    maker->Tashvigh();
    EXPECT_TRUE(effects.empty());
    maker->sounds = {engine::AudioClip::Silent("t1", 0.1), engine::AudioClip::Silent("t2", 0.1)};
    maker->Tashvigh();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].volume, 1.0f);
    // Which of the two is picked is not fixed, so either passes.
    EXPECT_TRUE(effects[0].clip == maker->sounds[0] || effects[0].clip == maker->sounds[1]);
}
