// The level clock, stars and level end of WordMaker: the frame step around the input
// (clock, back key, input block, time-out, heads-up display), the chunk-complete rule,
// winning and timing out, the end page and the ways out of it.
#include <cmath>
#include <optional>
#include <string>

#include "board/BoardKeys.h"
#include "board/ExtraWordsWindow.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordMaker.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ColorTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/LevelLoader.h"
#include "menus/MianMenu.h"
#include "presentation/AudioManager.h"
#include "progress/GameAnalytics.h"
#include "progress/GameClass.h"
#include "progress/ResourcesManager.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace {

void PlayState(const engine::Ref<engine::SceneObject>& obj, const std::string& state) {
    if (engine::SceneObject* o = obj.get())
        if (auto* a = o->GetComponent<engine::Animator>()) a->Play(state);
}

void SetShown(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (o) o->SetActive(on);
}

// Pays into the scene's wallet, or straight into the store when the scene has none, so a
// prize is never lost to a missing counter.
void PayCoins(int coins) {
    if (ResourcesManager* w = ResourcesManager::p.get()) {
        w->EarnCoin(coins);
        return;
    }
    ORVEXAPI::SetInt("CoinCount", SaveRead::Int("CoinCount", 0) + coins);
}

}  // namespace

// ---- frame step ---------------------------------------------------------------------

void WordMaker::Update() {
    // A full-screen ad covers the game like another app would: the clock and the board wait.
    if (engine::Engine::Get().ads().onScreen().fullScreen) return;
    if (isStart && !clockStarted_) clockStarted_ = TilesLanded();
    if (!isTutorialMode && ClockRuns()) Timer += engine::Time::Delta() * timeSpeed;
    BackKey();
    if (extraWordWindow && extraWordWindow->visible) return;
    if (finishPage && finishPage->activeSelf()) return;
    // Behind a dialog (the pause, the back key's question) the board is out of reach.
    if (!DialogueWindow::AnyShown()) DispatchInput();
    // TimeOut sets `end` at once, so it starts only once.
    if (isStart && !end && LevelTime - Timer < 0) StartRoutine(TimeOut());
    UpdateHud();
}

bool WordMaker::ClockRuns() const {
    // Not before the board has landed in view, and not while the game asks the player
    // something (leave the level? watch a video?).
    return clockStarted_ && !scapeWindow && !hintQuestion_;
}

bool WordMaker::TilesLanded() const {
    for (const WordCellAnimated* tile : wordcellAnimatedList) {
        if (!tile->animating) return false;
        const WordCell* cell = tile->targetCell.get();
        if (!cell || cell->IsDestroy) continue;  // found already: it shrinks away
        const engine::Vector3 d = tile->transform().position() - cell->transform().position();
        if (std::fabs(d.x) + std::fabs(d.y) > kLandedDistance) return false;
    }
    return true;
}

void WordMaker::SetPause() {
    timeSpeed = 0;
    if (pausePlate) pausePlate->SetActive(true);
}

void WordMaker::SetUnPause() {
    timeSpeed = 1;
    if (pausePlate) pausePlate->SetActive(false);
}

void WordMaker::BackKey() {
    using engine::Input;
    if (!Input::GetKeyDown(engine::Key::Escape) && !Input::GetPadButtonDown(engine::PadButton::B)) return;
    // Back first drops a run being built from the keys; only then does it ask to leave.
    if (boardKeys && boardKeys->Cancel()) return;
    if (scapeWindow) return;
    engine::Ref<WordMaker> self = this;
    scapeWindow = DialogueWindow::Show(
        Strings::Get("dialog.leaveLevel"), "",
        [self] {
            if (!self) return;
            if (ExtraWordsWindow* w = self->extraWordWindow.get(); w && w->visible)
                w->Exit();
            else
                self->GoToMenu();
        },
        Window::ButtonColor::Green, Strings::Get("button.yes"),
        [self] {
            if (self) self->scapeWindow.reset();
        },
        Window::ButtonColor::Red, Strings::Get("button.no"), nullptr);
}

void WordMaker::UpdateHud() {
    // Before the level is loaded (the tutorial's welcome) there is no clock to show.
    if (!isStart) return;
    float f = LevelTime > 0 ? 1 - Timer / LevelTime : 0;
    if (engine::ui::Image* bar = timerSlider.get()) {
        bar->SetColor(ShareResource::instance()->timeScoreGradient.Evaluate(f));
        bar->SetFillAmount(f);
    }
    if (timerText) timerText->SetText(ClockText(LevelTime - Timer));
    if (rewardStarsText)
        rewardStarsText->SetText(Strings::Number(GetStarScore()) + "/" +
                                 Strings::Number(static_cast<long long>(Chunks.size())));
}

std::string WordMaker::ClockText(float remaining) {
    // Whole seconds, truncated; minutes are not wrapped into hours; m:ss in the player's digits.
    long total = remaining > 0 ? static_cast<long>(std::floor(remaining)) : 0;
    return Strings::Clock(static_cast<int>(std::min<long>(total, INT_MAX)));
}

// ---- stars --------------------------------------------------------------------------

int WordMaker::GetStarScore() const {
    return starsThisPlay_;
}

int WordMaker::LevelStars() const {
    return SessionData::GetLevelStars(GameClass::currentChapter, GameClass::currentLevel);
}

void WordMaker::SetLevelStars(int stars) {
    SessionData::SetLevelStars(GameClass::currentChapter, GameClass::currentLevel, stars);
}

engine::Routine WordMaker::ChunkComplete() {
    const int earned = CurrentChunkIndex + 1;
    const bool last = static_cast<size_t>(CurrentChunkIndex) + 1 >= Chunks.size();
    {
        // The level's stars with the star total, and on the last chunk the whole level end
        // (prize, "level done", unlocks), reach the disk as one.
        SaveGroup group;
        if (LevelTime - Timer > 0) ++starsThisPlay_;
        if (LevelTime - Timer > 0 && LevelStars() < earned) {
            int old = LevelStars();
            SetLevelStars(earned);
            // Only the stars above the earlier best are new to the total.
            ResourcesManager::SetStars(ResourcesManager::Stars() + (earned - old));
        }
        if (last) {
            ORVEXAPI::SetBool("TutorialEnded", true);
            OnGameEnd();
        }
    }
    if (!last) {
        co_await engine::Wait(1.2f);
        ++CurrentChunkIndex;
        LoadChunk(CurrentChunkIndex);
    }
}

// ---- level end ----------------------------------------------------------------------

void WordMaker::OnGameEnd() {
    SaveGroup group;  // the prize, its flags and "level done" as one
    end = true;
    if (static_cast<size_t>(CurrentChunkIndex) < levelStars.size())
        PlayState(levelStars[static_cast<size_t>(CurrentChunkIndex)], "Active");
    // Asked before this win records its finish time, which a damaged flag is rebuilt from.
    const bool firstWin = datas && !datas->IsDoneLevel(chapter, level);
    const bool prizePaid = SaveRead::Bool("FirstLevelPrize", false, []() -> std::optional<bool> {
        // Written at every win, as is the won level's finish time.
        if (!ORVEXAPI::KeysStartingWith("LEVEL_DONE_TIME_").empty()) return true;
        return std::nullopt;
    });
    SessionData::SetLevelDoneTime(chapter, level, Timer);

    if (firstWin || !prizePaid) {
        ORVEXAPI::SetBool("FirstLevelPrize", true);
        int prize = datas ? datas->chapters.at(static_cast<size_t>(chapter))
                                .levels.at(static_cast<size_t>(level))
                                .coinPrize
                          : 0;
        TotalCoinPrize += prize;
        PayCoins(prize);
        analytics::Source("Coin", static_cast<float>(prize), "Game", "win");
        ORVEXAPI::SetInt("leaderBoardScore",
                         SaveRead::Int("leaderBoardScore", 0) + static_cast<int>(words.size()));
    }
    ORVEXAPI::SetBool("leaderBoard_sync", false);
    UpdateEndGamePage();
    StartRoutine(GameEndAsync());
}

engine::Routine WordMaker::GameEndAsync() {
    co_await engine::Wait(1);
    co_await engine::Wait(1);
    if (finishPage) finishPage->SetActive(true);
    AudioManager::PlayAudioFx(winSound, 0.3f, 1, true, 0);
}

engine::Routine WordMaker::TimeOut() {
    end = true;
    {
        SaveGroup group;  // "level done" with the next level's unlock
        UpdateEndGamePage();
    }
    if (finishPage) finishPage->SetActive(true);
    if (Firework) Firework->Stop();
    co_await engine::NextFrame();
}

void WordMaker::UpdateEndGamePage() {
    bool timeLeft = LevelTime - Timer > 0;
    SetShown(active_endWin, timeLeft);
    SetShown(active_endLose, !timeLeft);
    int stars = LevelStars();
    for (size_t i = 0; i < result_levelStars.size(); ++i) {
        engine::SceneObject* o = result_levelStars[i].get();
        if (!o) continue;
        if (auto* c = o->GetComponent<engine::ColorTarget>())
            c->SetColor({1, 1, 1, stars < static_cast<int>(i) + 1 ? 0.2f : 1.0f});
    }
    if (totalCoinPrizeTxt) totalCoinPrizeTxt->SetText(Strings::Number(TotalCoinPrize));

    if (!datas) return;
    datas->DoneLevel(chapter, level);
    if (static_cast<size_t>(level) + 1 < datas->chapters.at(static_cast<size_t>(chapter)).levels.size())
        datas->UnLockLevel(chapter, level + 1);
    else
        datas->UnLockChapter(chapter + 1);
}

// ---- ways out -----------------------------------------------------------------------

void WordMaker::NextLevel() {
    if (!datas) return;
    size_t levels = datas->chapters.at(static_cast<size_t>(chapter)).levels.size();
    if (static_cast<size_t>(level) + 1 < levels) {
        GameClass::currentLevel += 1;
        LevelLoader::Load("Game");
        return;
    }
    GameClass::currentLevel = 0;
    if (static_cast<size_t>(GameClass::currentChapter) + 1 < datas->chapters.size()) {
        GameClass::currentChapter += 1;
        datas->SetCurrentChapter(GameClass::currentChapter);
        LevelLoader::Load("Menu");
        return;
    }
    // The last level of the last chapter: the end page stays.
    GameClass::currentChapter = 0;
}

void WordMaker::GoToMenu() {
    MianMenu::autoShowMap = true;
    LevelLoader::Load("Menu");
}

void WordMaker::ResetGame() {
    DialogueWindow::Show(
        Strings::Get("dialog.restartLevel"), "",
        [] { LevelLoader::Load(engine::SceneManager::ActiveSceneName()); }, Window::ButtonColor::Green,
        Strings::Get("button.yes"), [] {}, Window::ButtonColor::Red, Strings::Get("button.no"), nullptr);
}

engine::Routine WordMaker::RunAction(std::function<void()> action, float time) {
    co_await engine::Wait(time);
    if (action) {
        // Kept on purpose: run twice, as it always was; the tutorial hand it shows stays the same.
        action();
        action();
    }
}

}  // namespace harfriz
