// The settings window: three switches, music, sound effects and notifications, stored in
// the save store ("music", "fx", "notification", default true) the moment they flip. There
// is no confirm or revert step. The music switch starts the menu track "MainMenu" or stops
// the music, also inside a level. Below them the reading and motion settings (Access): the
// text size (a button that steps through 100, 125 and 150 %), high contrast, shape marks and
// reduced motion, applied at once.
#pragma once

#include <functional>

#include "menus/Window.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

namespace harfriz {

class SettingWindow : public Window {
  public:
    // ---- fields, in the game's declaration order ----
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ui::Toggle> musicT, fxT, notifT;
    bool music = true;
    bool fx = true;
    bool notification = true;
    engine::Ref<engine::ui::Toggle> contrastT, marksT, motionT;
    engine::Ref<engine::ui::Button> textSizeB;

    void CustomAwake() override;
    void LoadSetting();
    void Start() override;
    void UpdateUI();
    void RegisterChanges();
    void Show();
    void CloseButton();
    void anim_OnClosed() override;

    // Called once when the window has finished closing after a Show (a paused level resumes).
    std::function<void()> onClosed;

    // A ready-made window under `parent` (a canvas): three labelled switches and a close
    // control, wired and hidden.
    static SettingWindow* Build(engine::Transform* parent);
};

}  // namespace harfriz
