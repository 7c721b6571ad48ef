// The extra-words pieces of the game scene: the window, the heads-up button that opens it
// (with the progress toward the next bonus and the count), the flying letters and the
// coins of the bonus shower.
//
// Object trees:
//   ExtraWordsWindow:  ExtraWordsWindow + Animation ("ShowExtraWords", "HideExtraWord"),
//                      children "Dim" and "Panel" (title, two descriptions, "Bonus" with the
//                      coin amount, "Progress" slider, "List" scroll view with "Content",
//                      "Close" button). Rests hidden at scale 0, so it takes no pointer.
//   ExtraWordsButton:  a round button with Animation ("Bump", the default), children "Ring"
//                      (radial filled image: uiProgress), "Icon" and "Badge"/"Count".
//   ExtraWordLetter:   SeperateLetterUI without a slot; fades out at the end of its flight
//                      and removes itself.
//   ExtraWordCoin:     ExtraWordCoinAdder + Animator (one state "Fly", ending with the event
//                      "EndedAnim"), child "Image" (the coin).
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace harfriz {

class ExtraWordsWindow;
class WordMaker;

// Hides a flying extra-word letter toward the end of its flight and removes it after.
class ExtraWordLetterFade : public engine::Behaviour {
  public:
    void LateUpdate() override;
};

struct ExtraWordsLook {
    // The coin counter the shower flies to (an object with an engine::Animation, bumped by
    // every coin), and where it stands in the window parent's space (canvas units from the
    // parent's centre).
    engine::Ref<engine::SceneObject> coinBase;
    engine::Vector2 coinTarget{-380, 860};
};

// The window under `parent` (a canvas or a full-screen UI object), closed.
ExtraWordsWindow* BuildExtraWordsWindow(engine::Transform* parent, const ExtraWordsLook& look = {});

struct ExtraWordsButtonParts {
    engine::ui::Button* button = nullptr;
    engine::ui::Image* progress = nullptr;
    engine::ui::Text* count = nullptr;
};
// The heads-up button at `pos` (canvas units) under `parent`.
ExtraWordsButtonParts BuildExtraWordsButton(engine::Transform* parent, engine::Vector2 pos, float size = 150);

// Wires the window and the button to the board: the button opens the window, shows its
// progress and count, and bumps when letters arrive.
void WireExtraWords(WordMaker& maker, ExtraWordsWindow& window, const ExtraWordsButtonParts& button);

std::shared_ptr<engine::Prefab> MakeExtraWordListItemPrefab();
std::shared_ptr<engine::Prefab> MakeExtraWordLetterPrefab();
// A coin that flies from the window's centre to `look.coinTarget` in about 0.8 s.
std::shared_ptr<engine::Prefab> MakeExtraWordCoinPrefab(const ExtraWordsLook& look);

}  // namespace harfriz
