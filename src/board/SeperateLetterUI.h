// One letter slot of an answer row. Its letter stays hidden in the slot; when the word is
// found a copy of the letter flies from the board cell into the slot in one second.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"

namespace harfriz {

// Kept on purpose: the answer slot keeps the spelling scene data knows it by (docs/NAMES.md).
class SeperateLetterUI : public engine::Behaviour {
  public:
    engine::Ref<engine::TextMesh> text;      // the letter at its slot: hidden, the flight's target
    engine::Ref<engine::TextMesh> textAnim;  // the letter that is shown and flies in
    engine::AnimationCurve xCurve, yCurve;   // flight progress along x and y
    engine::AnimationCurve fadeCurve;        // carried
    bool helped = false;
    engine::Vector3 fromPos{};
    engine::Vector3 fromScale{};
    bool animating = false;
    bool animateFade = false;
    float animT = 0;  // never reset: a second flight lands at once

    void SetText(char16_t t);
    // Starts the flight from a board letter's world position and scale (drawn at twice it).
    void Animate(engine::Vector3 fromPos, engine::Vector3 fromScale);
    void LocateAnim(float t);

    void Update() override;
};

}  // namespace harfriz
