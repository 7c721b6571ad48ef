// The "Game" scene as the game binary opens it: --chapter/--level checked against the data,
// and a level played to its end page in the assembled scene, its heads-up display and hint
// price labels filled in.
#include <gtest/gtest.h>

#include <algorithm>

#include "../board/BoardFixture.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "presentation/Farsi.h"
#include "progress/GameClass.h"
#include "progress/ShareResource.h"
#include "scenes/GameData.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "text/Strings.h"

using namespace harfriz;
using engine::SceneManager;

namespace {

// Two chapters: one of three levels, one of a single level.
std::shared_ptr<SessionData> SmallData() {
    // The refusal messages quote these counts. One chapter of three levels and one of a single
    // level bring out both "3 levels" and "1 level".
    const char* json = R"({"title": "t", "chapters": [
      {"title": "a", "background": "", "bgBlur": "", "bgVideo": "", "musicName": "", "unlockStars": 0, "levels": [
        {"title": "1", "time": 100, "coinPrize": 5, "words": [], "chunks": [{"title": "x", "words": ["سیب", "موز"]}]},
        {"title": "2", "time": 100, "coinPrize": 5, "words": [], "chunks": [{"title": "x", "words": ["در"]}]},
        {"title": "3", "time": 100, "coinPrize": 5, "words": [], "chunks": [{"title": "x", "words": ["سر"]}]}]},
      {"title": "b", "background": "", "bgBlur": "", "bgVideo": "", "musicName": "", "unlockStars": 0, "levels": [
        {"title": "1", "time": 100, "coinPrize": 5, "words": [], "chunks": [{"title": "x", "words": ["گل"]}]}]}]})";
    // The second argument is the name that the refusal of a missing chapter quotes.
    return SessionData::LoadText(json, "small.json");
}

class GameSceneTest : public ::testing::Test {
  protected:
    engine::Harness h;
    void SetUp() override { RegisterScenes(); }
};

TEST_F(GameSceneTest, ALevelChoiceOutsideTheDataIsRefusedWithWhatExists) {
    auto data = SmallData();
    struct Case {
        int chapter, level;   // 0-based
        const char* problem;  // "" = fine
    } cases[] = {
        {0, 0, ""},
        {0, 2, ""},
        {1, 0, ""},
        {2, 0, "there is no chapter 3: the level data (small.json) has 2 chapters"},
        {0, 3, "chapter 1 has no level 4: it has 3 levels"},
        {1, 1, "chapter 2 has no level 2: it has 1 level"},
    };
    // Choices go in counted from 0 and come back in the message counted from 1: {0, 3} is refused
    // as "chapter 1 has no level 4".
    for (const Case& c : cases)
        EXPECT_EQ(CheckLevelChoice(*data, c.chapter, c.level), c.problem) << c.chapter << "/" << c.level;

    // StartGame takes no level data as an argument, so the small set has to be in place first; the
    // "3 levels" looked for in the log is its count.
    SetGameData(data);
    StartOptions bad;
    bad.chapter = 0;
    bad.level = 7;
    EXPECT_FALSE(StartGame(bad));
    const auto& lines = h.log().Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Error && l.text.find("chapter 1, level 8") != std::string::npos &&
               l.text.find("it has 3 levels") != std::string::npos;
    }));
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), -1) << "no scene opens";
    // The refused 7 must not be left behind as the current level.
    EXPECT_EQ(GameClass::currentLevel, 0);

    StartOptions good;
    // A chapter other than 0 shows that the choice was really stored, since the level index is 0
    // before and after.
    good.chapter = 1;
    good.level = 0;
    EXPECT_TRUE(StartGame(good));
    EXPECT_EQ(SceneManager::ActiveSceneName(), kGameScene);
    EXPECT_EQ(GameClass::currentChapter, 1);
    EXPECT_EQ(GameClass::currentLevel, 0);
}

TEST_F(GameSceneTest, AShippedLevelPlaysToItsEndPageInTheAssembledScene) {
    // Set before StartGame, so that the flag already stands when the scene is built.
    ORVEXAPI::SetBool("TutorialEnded", true);
    StartOptions start;
    start.chapter = 0;
    start.level = 1;  // two chunks of three words
    ASSERT_TRUE(StartGame(start));
    h.Step();
    WordMaker* m = WordMaker::p;
    ASSERT_NE(m, nullptr);

    // What the scene start and the level load put on the display.
    ShareResource* share = ShareResource::instance();
    // The expected prices are read from ShareResource and not written out here, so a new price
    // does not break the test.
    EXPECT_EQ(m->MagnifierCostText->text(), Strings::Number(share->magCost));
    EXPECT_EQ(m->LightCostText->text(), Strings::Number(share->lightCost));
    EXPECT_EQ(m->RearrangeCostText->text(), Strings::Number(share->rearrangeCost));
    // Level index 1 is shown to the player as 2, in Persian digits.
    EXPECT_EQ(m->levelNo->text(), Farsi::ToFarsi("مرحله ۲"));
    EXPECT_EQ(m->levelTitle->text(), Farsi::ToFarsi(m->Chunks[0].title));
    const size_t chunks = m->Chunks.size();
    // One star shows for each chunk: with two chunks, indexes 0 and 1 are active and any further
    // ones are not.
    for (size_t i = 0; i < m->levelStars.size(); ++i)
        EXPECT_EQ(m->levelStars[i]->activeSelf(), i < chunks) << i;

    // A player spelling the words the answer list marks, one drag each.
    int drags = 0;
    // The predicate both watches and plays. Each call either sees the end page and stops, or makes
    // at most one drag, which leaves the game time to take a word before the next. The limit makes
    // a stuck level end as a failure with its drag count.
    const bool ended = h.RunUntil(
        [&] {
            if (m->finishPage && m->finishPage->activeSelf()) return true;
            // No row may be ready at the moment; the call then does nothing and a later one tries
            // again.
            if (WordAnswerPack* row = boardtest::NextRowToSpell(*m)) {
                // Positions are looked up anew for every drag, because tiles can have moved since
                // the last word.
                h.DragWorld(row->currectWords.front()->transform().position(),
                            row->currectWords.back()->transform().position());
                ++drags;
            }
            return false;
        },
        60, 1.0f / 30);
    ASSERT_TRUE(ended) << "no end page after " << drags << " drags";
    EXPECT_TRUE(m->end);
    // Two chunks of three words make 6. A drag that was not accepted would have to be repeated and
    // would raise the count.
    EXPECT_EQ(drags, 6) << "one drag per target word";
    EXPECT_EQ(SessionData::GetLevelStars(0, 1), static_cast<int>(chunks));
    // The first win pays the level's prize, and the coin counter shows it.
    const int prize = m->datas->chapters[0].levels[1].coinPrize;
    // Time for the payout to arrive before it is read. The fallback of -1 keeps a missing entry
    // apart from a stored 0.
    h.RunFor(0.5f);
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", -1), prize);
    // An error logged at any point of the playthrough fails the test, even when the level was won.
    for (const auto& l : h.log().Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
}

TEST_F(GameSceneTest, ThePauseButtonCoversTheBoardWhileTheClockStands) {
    ORVEXAPI::SetBool("TutorialEnded", true);
    StartOptions start;
    start.chapter = 0;
    start.level = 1;
    ASSERT_TRUE(StartGame(start));
    h.Step();
    WordMaker* m = WordMaker::p;
    ASSERT_NE(m, nullptr);
    // The tiles must have landed first, so that the clock is compared in normal play and not
    // during the opening.
    ASSERT_TRUE(h.RunUntil([&] { return m->boardLanded(); }, 5));
    engine::SceneObject* plate = m->pausePlate.get();
    ASSERT_NE(plate, nullptr);
    EXPECT_FALSE(plate->activeInHierarchy());

    engine::SceneObject* pause = engine::FindObject("Pause");
    ASSERT_NE(pause, nullptr);
    pause->GetComponent<engine::ui::Button>()->Click();
    h.Step();
    EXPECT_TRUE(plate->activeInHierarchy());
    const float t = m->Timer;
    h.RunFor(1);
    // Exact equality is meant: a standing clock must not move at all during the second that
    // passes.
    EXPECT_EQ(m->Timer, t);

    // Closes every dialogue except the shared instance, whichever one the pause button opened.
    for (DialogueWindow* d : h.world().FindObjectsOfType<DialogueWindow>())
        if (d != DialogueWindow::instance.get()) d->CloseButton();
    h.RunFor(1);
    EXPECT_FALSE(plate->activeInHierarchy());
    // The timer counts up. After one second it must have gained more than half of one, which
    // leaves the rest for the closing.
    EXPECT_GT(m->Timer, t + 0.5f);
}

}  // namespace
