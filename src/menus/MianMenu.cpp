/*
 * Shows the hint hand wherever it is bound, but opens the chapter list and starts the music only
 * where isMainMenu is set.
 */
#include "menus/MianMenu.h"

#include "menus/ChapterWindow.h"
#include "presentation/AudioManager.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"

namespace harfriz {

void MianMenu::Start() {
    if (leaderBoardHand) leaderBoardHand->SetActive(true);
    if (!isMainMenu) return;
    if (autoShowMap) {
        // Cleared even without a chapterWindow, so the request never lingers for a later start.
        autoShowMap = false;
        if (chapterWindow) chapterWindow->Show(sessionData);
    }
    if (SaveRead::Bool("music", true)) AudioManager::PlayMusic("MainMenu", 1, 1);
}

}  // namespace harfriz
