// A one-chapter level list in a window of its own; its rows are numbered across chapters,
// as in the chapter list. No screen of the game opens it.
#pragma once

#include <memory>

#include "menus/Window.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace harfriz {

class SessionData;
class UILevelSlot;

class LevelWindow : public Window {
  public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<UILevelSlot> levelSlotSample;
    engine::Ref<engine::SceneObject> slotsContainer;

    void Start() override;
    void Show(std::shared_ptr<SessionData> data, int chapterId);
    void Hide();
};

}  // namespace harfriz
