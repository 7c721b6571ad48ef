// The tutorial start, as far as the board needs it: the level runs without a clock and the
// demonstration hand shows 2 s after it is loaded. The welcome dialog that comes first
// arrives with the dialogs; until then the level loads at once.
#include "board/WordMaker.h"

namespace harfriz {

void WordMaker::TutorialStart() {
    isTutorialMode = true;
    Invoke([this] {
        if (tutorialHand) tutorialHand->SetActive(true);
    }, 2);
    LoadLevelData();
}

}  // namespace harfriz
