/*
 * Flies a copy of a letter into its answer slot. SetText gives both texts the letter and hides the
 * slot's own, Animate records the start, and Update advances animT and places the copy until the
 * flight ends.
 */
#include "board/SeperateLetterUI.h"

#include "engine/core/Time.h"
#include "presentation/Access.h"
#include "progress/BoardText.h"

namespace harfriz {

using engine::Vector3;

void SeperateLetterUI::SetText(char16_t t) {
    std::string letter = boardtext::UnitToU8(t);
    if (text) {
        text->text = letter;
        text->sceneObject().SetActive(false);
    }
    if (textAnim) textAnim->text = letter;
}

void SeperateLetterUI::Animate(Vector3 from, Vector3 scale) {
    fromPos = from;
    fromScale = scale * 2;
    if (textAnim) textAnim->sceneObject().SetActive(true);
    animating = true;
}

void SeperateLetterUI::Update() {
    if (!animating) return;
    // With reduced motion the letter is in its slot at once.
    animT = Access::ReducedMotion() ? 2 : animT + engine::Time::Delta();
    // A step past the end, say 0.99 + 0.03, is cut to 1, so the last placement uses exactly 1.
    if (animT > 1) {
        animating = false;
        animT = 1;
    }
    LocateAnim(animT);
}

// The target is read anew at each step, so the flight follows a slot that moves.
void SeperateLetterUI::LocateAnim(float t) {
    if (!text || !textAnim) return;
    const Vector3 P = text->transform().position();
    const Vector3 S = text->transform().lossyScale();
    const float x = fromPos.x + (P.x - fromPos.x) * xCurve.Evaluate(t);
    const float y = fromPos.y + (P.y - fromPos.y) * yCurve.Evaluate(t);
    textAnim->transform().SetPosition({x, y, fromPos.z});
    textAnim->transform().SetLocalScale(Vector3::Lerp(fromScale, S, t));
}

}  // namespace harfriz
