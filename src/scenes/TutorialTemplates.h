// The tutorial pieces of the game scene: the demonstration hand, the one-time instruction
// panel and the help popup.
//
// Object trees:
//   TutorialHand:   TutorialHand (its position is the fingertip), child "Hand" (the sprite
//                   art/hand.svg, offset so that the fingertip sits on the root). Inactive.
//   FirstTutorial:  a full-screen UI sheet with a panel, a title, the instruction and an
//                   OK button that hides it. Inactive.
//   HelpPopup:      a small UI panel with a hint text and Animation ("HideHelp", which
//                   shrinks it away).
#pragma once

#include "engine/core/Object.h"

namespace harfriz {

class WordMaker;
class tutorial_help;

// The hand in the board's world, drawn over the tiles.
engine::SceneObject* MakeTutorialHand(engine::Transform* parent = nullptr);
// The instruction panel under a canvas (or a full-screen UI object).
engine::SceneObject* BuildFirstTutorialPanel(engine::Transform* canvasParent);
// The help popup and its tutorial_help behaviour (on the popup's parent object `host`).
tutorial_help* BuildTutorialHelp(engine::Transform* canvasParent);

// Sets the board's tutorialHand and firstTutorial.
void WireTutorial(WordMaker& maker, engine::SceneObject* hand, engine::SceneObject* firstTutorial);

}  // namespace harfriz
