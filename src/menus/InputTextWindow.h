// A one-line text entry with OK and cancel. One per scene that holds it; the creation hook
// registers it as InputTextWindow::instance (CustomAwake is not used).
//
// ShowDialog pre-fills the field with the placeholder and leaves OK hidden; the first edit
// that leaves 2 or more UTF-16 units shows it, an edit back to 1 or 0 hides it again.
#pragma once

#include <functional>
#include <string>

#include "engine/core/PerEngine.h"
#include "menus/Window.h"

namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace harfriz {

class FText;

class InputTextWindow : public Window {
  public:
    // ---- fields, in the game's declaration order ----
    engine::Ref<engine::ui::Text> placeHolder;  // shown unshaped
    engine::Ref<FText> placeHolder2;
    engine::Ref<FText> title;
    static inline engine::PerEngine<engine::Ref<InputTextWindow>> instance{"InputTextWindow.instance"};
    std::function<void(const std::string&)> onOk;
    std::function<void()> onCancell;
    engine::Ref<engine::ui::InputField> inputName;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::Animator> _animator;

    void OnCreate() override;
    void Start() override;

    // Opens the registered window. Without one it logs a warning and the callbacks are
    // never called.
    static void ShowDialog(const std::string& title, const std::string& placeHolder,
                           std::function<void(const std::string&)> onOk, std::function<void()> onCancell);
    void Show();
    void Hide();
    void OnChangeValue();
    void Ok();
    void Cancel();

    // A ready-made window under `parent` (a canvas), wired and hidden.
    static InputTextWindow* Build(engine::Transform* parent);
};

}  // namespace harfriz
