/*
 * Fills one level row from the session data and the saved stars, and starts that level on a tap.
 * Bind stores the chapter and level that the lock test, the done test and Tap work with, so it has
 * to run before them, and sessionData has to be set before Bind for the row to be filled.
 */
#include "menus/UILevelSlot.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/ChapterWindow.h"
#include "menus/LevelLoader.h"
#include "presentation/Farsi.h"
#include "progress/GameClass.h"
#include "progress/PlayOrder.h"
#include "progress/SessionData.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

bool UILevelSlot::isDone() const {
    // Without session data a row counts as neither done nor locked.
    return sessionData && sessionData->IsDoneLevel(chapterId, levelId);
}
bool UILevelSlot::isLock() const {
    return sessionData && sessionData->IsLockLevel(chapterId, levelId);
}

int UILevelSlot::GetLevelStars(int Chapter, int Level) {
    return SaveRead::Int("Star_" + std::to_string(Chapter) + "_" + std::to_string(Level), 0);
}

void UILevelSlot::Bind(int chapter, int level, int levelNumber) {
    chapterId = chapter;
    levelId = level;
    // The ids are already stored here, but for missing data or an index out of range the widgets
    // keep what they showed before.
    if (!sessionData || chapter < 0 || chapter >= static_cast<int>(sessionData->chapters.size())) return;
    const auto& ch = sessionData->chapters[static_cast<size_t>(chapter)];
    if (level < 0 || level >= static_cast<int>(ch.levels.size())) return;
    const auto& lv = ch.levels[static_cast<size_t>(level)];
    if (nameText) nameText->SetText(Farsi::ToFarsi(Strings::Format("levels.row", {lv.title, levelNumber})));
    if (timeText) timeText->SetText(Strings::Clock(lv.time));
    // Two stored stars in a level of three chunks read "2/3".
    if (completedStarsText)
        completedStarsText->SetText(Strings::Digits(std::to_string(GetLevelStars(chapter, level)) + "/" +
                                                    std::to_string(lv.chunks.size())));
    const bool locked = isLock();
    if (image) {
        engine::Color col = image->color();
        // Alternating rows get a slightly different opacity, and a lock takes a fifth off: an even
        // row goes from 0.4 to 0.32, an odd one from 0.3 to 0.24.
        col.a = (level % 2 == 0 ? 0.4f : 0.3f) * (locked ? 0.8f : 1.0f);
        image->SetColor(col);
    }
    if (lockObject) lockObject->SetActive(false);
    // The player's place in the game, which moves on with every level finished (not the
    // level last opened, which stays behind after a win).
    if (currentEffect) currentEffect->SetActive(LevelToContinue(*sessionData) == LevelRef{chapter, level});
    if (nameText) nameText->sceneObject().SetActive(!locked);
}

void UILevelSlot::Tap() {
    // A locked level is not started: the rows would otherwise skip past the star gates.
    if (isLock()) {
        UIChapterSlot::ShowLockedMessage();
        return;
    }
    // The choice is handed over through these static values, so both are set before the load
    // begins.
    GameClass::currentChapter = chapterId;
    GameClass::currentLevel = levelId;
    LevelLoader::Load("Game");
}

}  // namespace harfriz
