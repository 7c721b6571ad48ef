// The board played from the keyboard or a game controller. A cursor sits on a letter (it
// starts on the first letter of a word that can be read now); the arrows (d-pad) move it.
// Shift+arrows, or Space (A) and then the arrows, grow a straight run from the cursor's
// letter: the run is what a drag pressed on that letter and held over the run's far end
// selects (WordMaker::RunBetween), so it follows the drag's rules exactly, and the current
// word shows it as it grows. Enter, or Space (A) again, tries the word; Escape (B) drops the
// run. WordMaker's input dispatch steps it, so it is blocked whenever the pointer would be.
#pragma once

#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace harfriz {

class WordCell;
class WordMaker;

class BoardKeys : public engine::Behaviour {
  public:
    engine::Ref<WordMaker> maker;
    // The cursor's ring, put over the cursor's tile while keys or a controller are in use.
    engine::Ref<engine::SceneObject> mark;

    WordCell* cursor() const { return cursor_.get(); }
    bool running() const { return running_; }
    // The run's far end (a board position on the cursor's row or column).
    engine::Vector3 runEnd() const { return end_; }

    // One frame of keys: moves the cursor, grows, tries or drops the run.
    void Step();
    // Escape while a run is being built drops it; true when it did (the key is used up).
    bool Cancel();
    // Puts the cursor on `cell` (a letter of the board), dropping any run.
    void Place(WordCell* cell);
    // Puts the cursor on the first letter of a word that can be read now (else on any
    // letter, else nowhere). Until the player moves it, it does so again every frame, so it
    // follows the answer list's marks.
    void Seat();

    void LateUpdate() override;

  private:
    // Arrow keys and the d-pad, as a step on the board (x right, y up); zero when none.
    static engine::Vector3 Direction();
    void MoveCursor(engine::Vector3 dir);
    void Grow(engine::Vector3 dir);
    void Try();

    engine::Ref<WordCell> cursor_;
    bool running_ = false;
    bool moved_ = false;  // the player put the cursor where it is
    engine::Vector3 end_{};
};

}  // namespace harfriz
