// One level row of the chapter and level lists: "number. title", the stars won out of the
// level's chunks, the level time as a clock (Strings::Clock), and a highlight on the level to
// continue (LevelToContinue). A tap plays the level; a locked one says so instead, and its
// row is dimmed with its title hidden.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace harfriz {

class SessionData;

class UILevelSlot : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> nameText, completedStarsText, timeText;
    engine::Ref<engine::SceneObject> currentEffect;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::SceneObject> lockObject;
    int chapterId = 0, levelId = 0;
    std::shared_ptr<SessionData> sessionData;

    bool isDone() const;
    bool isLock() const;
    bool isUnLock() const { return !isLock(); }

    void Bind(int chapterId, int levelId, int levelNumber);
    // The stars stored for a level ("Star_<chapter>_<level>", absent 0).
    static int GetLevelStars(int Chapter, int Level);
    void Tap();
};

}  // namespace harfriz
