// Plays levels by itself, like a player: closes a dialog that is up (the tutorial's
// welcome), drags over the cells of the first word the answer list marks as possible whose
// cells form a straight run (the row's currectWords, first letter to last), waits while
// nothing is possible, and presses "next" on the end page; in the menu it opens the chapter
// list and presses the row of the level to play. After each level it prints one line:
// chapter, level (1-based), stars earned in this play, seconds used. After `levels` levels
// it quits the engine with 0. A level that cannot start (10 s in the game scene without a
// started board) or cannot end (its time limit plus a minute without an end page) stops it
// with a message on stderr and exit code 2 or 3.
//
// It lives on an object kept across scene loads and is meant to be created before any
// scene, so that its frame step comes before the board's and the pointer it moves is seen
// by the board in the same frame. With a window the real mouse is ignored meanwhile only
// as far as the player keeps still.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace harfriz {

class WordMaker;

class AutoPlayer : public engine::Behaviour {
  public:
    struct Result {
        int chapter = 0, level = 0;  // 0-based
        int stars = 0;               // chunks finished in time in this play
        int maxStars = 0;            // the level's chunks
        float seconds = 0;           // level time used
        bool won = false;            // the last chunk was finished (not timed out)
    };

    int levels = 0;  // to play; 0 plays on until the engine stops
    // Seconds of game time between the steps of a drag and after a drag.
    float stepSeconds = 1.0f / 30;
    float pauseSeconds = 0.25f;
    // Called after each level; the default prints the line to stdout.
    std::function<void(const Result&)> onLevel;
    std::vector<Result> results;

    // An AutoPlayer on a new object kept across scene loads.
    static AutoPlayer* Begin(int levels);
    static std::string Line(const Result& r);

    void Update() override;

  private:
    void Play(WordMaker& m);
    bool CloseDialog();
    // One step toward the level to play in the menu's chapter list (open the list, unfold
    // the chapter, press the level's row); false when the menu has no chapter list.
    bool PressMenuLevel();
    void FinishLevel(WordMaker& m);
    void PressNext(WordMaker& m);
    static engine::Vector2 ScreenOf(engine::Vector3 world);

    // The drag in progress: screen points still to visit (the last one is released on).
    std::vector<engine::Vector2> path_;
    float wait_ = 0;
    // The board of the level being watched, and what has been seen of it.
    engine::Ref<WordMaker> watched_;
    int starsThisPlay_ = 0;
    int lastCompleted_ = -1;
    bool reported_ = false;
    float endSeconds_ = 0;
    bool endWon_ = false;
    bool endSeen_ = false;
    float sinceNext_ = -1;  // seconds since "next" was pressed on this board
    engine::Ref<engine::SceneObject> pressedMenu_;
    float notStarted_ = 0;  // seconds in the game scene with no level started
    float onLevel_ = 0;     // seconds since the watched level started
    bool Stuck(WordMaker& m, float dt);
};

}  // namespace harfriz
