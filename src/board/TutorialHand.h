// The tutorial's demonstration hand. Whenever it is shown it drags its fingertip (the
// object's own position) along the letters of the first word the answer list marks as
// possible and that lies in a straight run, in letter order, over and over: fade in, press,
// slide cell by cell, hold, fade out. The path is read from the board at the start of every pass, so it
// points at real letters whatever the level data and the random board are.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace harfriz {

class WordCell;
class WordMaker;

class TutorialHand : public engine::Behaviour {
  public:
    // The hand's picture; its alpha and scale are animated.
    engine::Ref<engine::SpriteRenderer> visual;
    float fadeSeconds = 0.25f;
    float pressSeconds = 0.2f;
    float secondsPerLetter = 0.35f;
    float holdSeconds = 0.35f;
    float restSeconds = 0.5f;

    // The cells of the first possible, not yet found word of the answer list that a finger
    // can trace (a straight run without gaps), first letter first; empty when there is none.
    static std::vector<WordCell*> FirstPossibleWordCells(const WordMaker& maker);
    // Their world positions: the fingertip's path.
    static std::vector<engine::Vector3> Path(const WordMaker& maker);

    void OnEnable() override;

  private:
    engine::Routine Demonstrate();
    void SetAlpha(float a);
    void SetPress(float p);  // 0 up .. 1 pressed
    engine::Vector3 baseScale_{1, 1, 1};
    bool haveBase_ = false;
};

}  // namespace harfriz
