/*
 * Steps a small state machine once per frame: menu, board, end page. Update first runs the stall
 * check, then lets wait_ run out, then takes at most one action, such as a dialog closed, a
 * pointer step or a button pressed. A drag is queued in path_ by Play and spent one point per
 * frame step, so the board sees the pointer travel. What is known about the current board hangs on
 * watched_: a different WordMaker resets the counters, and FinishLevel turns them into a Result
 * before PressNext moves on.
 */
#include "board/AutoPlayer.h"

#include <cstdio>

#include "board/TraceableWord.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "menus/ChapterWindow.h"
#include "menus/DialogueWindow.h"
#include "menus/LevelLoader.h"
#include "menus/UILevelSlot.h"
#include "progress/GameClass.h"
#include "progress/PlayOrder.h"

namespace harfriz {

namespace {

engine::InputState& In() {
    return engine::Engine::Get().input();
}

// A button by object name, active and interactable, or null.
engine::ui::Button* FindButton(const std::string& name) {
    engine::SceneObject* o = engine::FindObject(name);
    auto* b = o ? o->GetComponent<engine::ui::Button>() : nullptr;
    return b && b->IsInteractable() ? b : nullptr;
}

void Press(engine::SceneObject& o) {
    if (auto* b = o.GetComponent<engine::ui::Button>()) b->Click();
}

}  // namespace

// Takes one stage per call and relies on being called again: open the list, unfold the chapter,
// press the level. True means a step was made or is under way, so Update retries after its 0.3 s
// pause; false sends Update to its fallback, a direct load of the game scene.
bool AutoPlayer::PressMenuLevel() {
    engine::SceneObject* windowObj = engine::FindObject("ChapterWindow");
    ChapterWindow* w = windowObj ? windowObj->GetComponent<ChapterWindow>() : nullptr;
    if (!w || !w->SessionData || w->SessionData->chapters.empty()) return false;
    auto* animator = windowObj->GetComponent<engine::Animator>();
    if (!animator || !animator->GetBool("show")) {
        // The home page's chapters button opens the list.
        engine::ui::Button* open = FindButton("ChaptersButton");
        if (!open) return false;
        open->Click();
        return true;
    }
    const LevelRef at = LevelToContinue(*w->SessionData);
    // Level rows are searched before chapter rows, so once the right level is listed its chapter
    // is not pressed again.
    for (UILevelSlot* row : windowObj->GetComponentsInChildren<UILevelSlot>())
        if (row->sceneObject().name() == kListRowName && row->chapterId == at.chapter &&
            row->levelId == at.level) {
            Press(row->sceneObject());
            return true;
        }
    for (UIChapterSlot* row : windowObj->GetComponentsInChildren<UIChapterSlot>())
        if (row->sceneObject().name() == kListRowName && row->chapterId == at.chapter) {
            // Unfold the chapter (or wait while it unfolds).
            if (!row->isWorking && !row->open) Press(row->sceneObject());
            return true;
        }
    return false;
}

AutoPlayer* AutoPlayer::Begin(int levels) {
    engine::SceneObject* o = engine::CreateObject("AutoPlayer");
    // The component holds its results and counters itself, so its object has to outlive the scene
    // changes between levels.
    engine::KeepAcrossLoads(o);
    auto* a = o->AddComponent<AutoPlayer>();
    a->levels = levels;
    a->onLevel = [](const Result& r) {
        std::printf("%s\n", Line(r).c_str());
        std::fflush(stdout);
    };
    return a;
}

// Chapter and level are stored from 0 and printed from 1: chapter 0, level 4, 2 of 3 stars and
// 41.46 seconds give "chapter 1 level 5: 2 of 3 stars, 41.5 s". snprintf cuts a line that would
// not fit the buffer.
std::string AutoPlayer::Line(const Result& r) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "chapter %d level %d: %d of %d stars, %.1f s%s", r.chapter + 1,
                  r.level + 1, r.stars, r.maxStars, static_cast<double>(r.seconds),
                  r.won ? "" : ", timed out");
    return buf;
}

// Without a main camera the world x and y are passed on as they are.
engine::Vector2 AutoPlayer::ScreenOf(engine::Vector3 world) {
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    return {world.x, world.y};
}

void AutoPlayer::Update() {
    float dt = engine::Time::Delta();
    // Runs ahead of the wait_ check so that pauses between actions still count toward the stall
    // limits.
    if (WordMaker* w = WordMaker::p; w && engine::SceneManager::ActiveSceneName() == "Game" && Stuck(*w, dt))
        return;
    // The frame that uses up the wait does nothing else. With wait_ at 0.25 and frames of 0.1 s,
    // three frames drain it and the fourth acts.
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    std::string scene = engine::SceneManager::ActiveSceneName();
    if (scene == LevelLoader::kSceneName) return;

    WordMaker* m = WordMaker::p;
    if (!m || scene != "Game") {
        // The menu: the chapter list's row of the level to play, as a player would find it.
        if (scene == "Menu" && !pressedMenu_) {
            if (CloseDialog()) return;
            if (!PressMenuLevel()) {
                engine::Log::Warning("AutoPlayer: no chapter list in this menu; going to the chosen level");
                LevelLoader::Load("Game");
                // The player's own object, found under the name Begin gave it, marks that the
                // fallback was taken. While the mark is set the menu is left alone; reaching a
                // board clears it.
                pressedMenu_ = engine::FindObject("AutoPlayer");
            }
            wait_ = 0.3f;
        }
        return;
    }
    pressedMenu_.reset();

    // A new board starts with clean counters. Clearing path_ matters too, since leftover points
    // would belong to the previous board's letters.
    if (watched_.get() != m) {
        watched_ = m;
        onLevel_ = 0;
        starsThisPlay_ = 0;
        lastCompleted_ = -1;
        reported_ = endSeen_ = false;
        sinceNext_ = -1;
        path_.clear();
    }
    // A chunk stays completed for several frames, so its index is remembered and it is counted
    // once. The star needs time left: with a LevelTime of 90, finishing at 89.5 earns it and
    // finishing at 90 does not.
    if (m->chunkCompleted() && m->CurrentChunkIndex != lastCompleted_) {
        lastCompleted_ = m->CurrentChunkIndex;
        if (m->LevelTime - m->Timer > 0) ++starsThisPlay_;
    }
    // Time and outcome are taken on the first frame that shows the end, because the report waits
    // for the end page. The level is won only if the last chunk is complete: with 3 chunks, index
    // 2 passes as 2 + 1 == 3.
    if (m->end && !endSeen_) {
        endSeen_ = true;
        endSeconds_ = m->Timer;
        endWon_ = m->chunkCompleted() && static_cast<size_t>(m->CurrentChunkIndex) + 1 == m->Chunks.size();
    }
    if (m->end) {
        FinishLevel(*m);
        return;
    }
    if (CloseDialog()) return;
    if (m->isStart) Play(*m);
}

bool AutoPlayer::Stuck(WordMaker& m, float dt) {
    // Returns true so that a caller can stop and report it in one statement; Update then skips the
    // rest of the frame.
    auto stop = [&](int chapter, int level, const char* what, int code) {
        std::string line = "autoplay: chapter " + std::to_string(chapter + 1) + " level " +
                           std::to_string(level + 1) + " " + what + "; stopping";
        engine::Log::Error(line);
        std::fprintf(stderr, "%s\n", line.c_str());
        engine::Engine::Get().Quit(code);
        return true;
    };
    if (!m.isStart && !m.end) {
        notStarted_ += dt;
        // GameClass names the level that was asked for; the board never took it.
        if (notStarted_ > 10)
            return stop(GameClass::currentChapter, GameClass::currentLevel, "cannot start", 2);
        return false;
    }
    notStarted_ = 0;
    if (!reported_) {
        onLevel_ += dt;
        // Sums frame times instead of reading m.Timer, so a board timer that stands still does not
        // hold the limit back. A LevelTime of 90 gives up after 150 s. Counting ends once the
        // level is reported.
        if (onLevel_ > m.LevelTime + 60) return stop(m.chapter, m.level, "cannot end", 3);
    }
    return false;
}

bool AutoPlayer::CloseDialog() {
    for (DialogueWindow* d : engine::Engine::Get().world().FindObjectsOfType<DialogueWindow>()) {
        // The window held in DialogueWindow::instance is left out, and one already closing is not
        // pressed a second time.
        if (d == DialogueWindow::instance.get() || d->closing()) continue;
        d->CloseButton();
        wait_ = 0.5f;
        return true;
    }
    return false;
}

void AutoPlayer::Play(WordMaker& m) {
    engine::InputState& in = In();
    // A drag under way is carried through before anything else is looked at, so the pressed
    // pointer gets its release on the last point.
    if (!path_.empty()) {
        engine::Vector2 p = path_.front();
        path_.erase(path_.begin());
        if (path_.empty()) {
            in.ReleasePointer(p);
            wait_ = pauseSeconds;
        } else {
            in.MovePointer(p);
            wait_ = stepSeconds;
        }
        return;
    }
    if (m.chunkCompleted()) return;  // the next chunk comes in 1.2 s
    if (!m.boardLanded()) return;    // a player waits for the letters to land, too
    // Only a word whose cells form a straight run: a row grouped across an empty column
    // marks a word possible that no drag can read.
    std::vector<WordCell*> cells = FirstTraceableWordCells(m);
    if (cells.size() >= 2) {
        engine::Vector3 a = cells.front()->transform().position();
        engine::Vector3 b = cells.back()->transform().position();
        in.PressPointer(ScreenOf(a));
        const int steps = 4;
        // Queues points at 1/4, 2/4, 3/4 and 4/4 of the way, then the far end once more. The first
        // four are moves and the fifth is the release, so the pointer already rests on the last
        // letter when it is let go.
        for (int i = 1; i <= steps; ++i)
            path_.push_back(ScreenOf(engine::Vector3::Lerp(a, b, static_cast<float>(i) / steps)));
        path_.push_back(ScreenOf(b));
        wait_ = stepSeconds;
        return;
    }
    // Nothing possible now: wait for the board to change (a re-layout, the next chunk).
    wait_ = pauseSeconds;
}

// Called every frame while the board is at its end. The first call with the end page up stores and
// reports the result; after the pause, later calls either quit or go on to the next level.
void AutoPlayer::FinishLevel(WordMaker& m) {
    if (!m.finishPage || !m.finishPage->activeSelf()) return;
    if (!reported_) {
        reported_ = true;
        Result r;
        r.chapter = m.chapter;
        r.level = m.level;
        r.stars = starsThisPlay_;
        r.maxStars = static_cast<int>(m.Chunks.size());
        r.seconds = endSeconds_;
        r.won = endWon_;
        results.push_back(r);
        if (onLevel) onLevel(r);
        wait_ = 0.5f;  // a moment on the end page, as a player would take
        return;
    }
    // Checked after the report, so the level that reaches the count is included in results. With
    // levels at 0 the test fails and play goes on.
    if (levels > 0 && static_cast<int>(results.size()) >= levels) {
        engine::Engine::Get().Quit(0);
        return;
    }
    PressNext(m);
}

void AutoPlayer::PressNext(WordMaker& m) {
    // A negative sinceNext_ means "next" has not been pressed on this board. The press happens
    // once, then the time is counted; a new board resets the value in Update before the reload
    // below is due.
    if (sinceNext_ < 0) {
        sinceNext_ = 0;
        engine::ui::Button* next = FindButton("NextButton");
        if (next)
            next->Click();
        else
            m.NextLevel();
        return;
    }
    sinceNext_ += engine::Time::Delta();
    // After the last level of the last chapter "next" leaves the end page up: start again
    // from the level GameClass now names (the first one).
    if (sinceNext_ > 1) {
        sinceNext_ = -1;
        LevelLoader::Load("Game");
        wait_ = 0.5f;
    }
}

}  // namespace harfriz
