// Puts the level's end page and the scene's dialog template into a game scene and wires
// them to its board controller: the end page (menus::BuildEndPage) as finishPage with its
// result stars, win and time-out parts and coin text, its buttons bound to NextLevel,
// ResetGame and GoToMenu; a "DialogueWindow" template on a canvas of its own over the
// display, for the back-key, retry and pause dialogs.
#pragma once

#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace harfriz {

class WordMaker;

namespace menus {
struct EndPage;
}

struct LevelEndParts {
    engine::SceneObject* finishPage = nullptr;
    engine::ui::Button* nextButton = nullptr;
    engine::ui::Button* retryButton = nullptr;
    engine::ui::Button* menuButton = nullptr;
};

// `sortingOrder` is the end page canvas's; the dialog canvas sits above it. One result
// star per chunk of the longest level of the maker's data.
LevelEndParts AttachLevelEnd(WordMaker& maker, int sortingOrder = 20);

// A pause control: stops the clock and shows a dialog whose button, or its close control,
// lets the clock run again.
void PauseWithDialog(WordMaker& maker);

}  // namespace harfriz
