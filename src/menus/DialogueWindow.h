// The one-call message dialog: a title, a message and up to two buttons.
//
// Each scene that raises dialogs holds one template object named exactly "DialogueWindow"
// (an instance of MakeDialoguePrefab() or of a scene's own prefab); at creation the
// template registers itself as DialogueWindow::instance and hides itself. Show() clones the
// template beside it, fills it and opens it; the clone destroys itself when its closing
// animation ends, and the handle Show returned then reads as empty.
//
// A button is shown exactly when its callback is given. Pressing it runs its callback,
// then onClose; the close control runs onClose alone. A dialog answers one press only:
// presses during its closing animation are ignored, so a double tap cannot run an action
// twice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/PerEngine.h"
#include "engine/scene/Prefab.h"
#include "menus/Window.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace harfriz {

class DialogueWindow : public Window {
  public:
    using Action = std::function<void()>;

    // ---- fields, in the game's declaration order ----
    engine::Ref<engine::Animator> _animator;
    static inline engine::PerEngine<engine::Ref<DialogueWindow>> instance{
        "DialogueWindow.instance"};  // the registered template
    engine::Ref<engine::ui::Text> descText;
    engine::Ref<engine::ui::Text> titleText;
    std::string greenButtonSprite;  // art paths of the two button faces
    std::string redButtonSprite;
    engine::Ref<engine::ui::Button> button1;
    engine::Ref<engine::ui::Text> button1_txt;
    engine::Ref<engine::ui::Button> button2;
    engine::Ref<engine::ui::Text> button2_txt;
    Action button1Action;
    Action button2Action;
    Action onClose;
    // Look only: a lone visible button moves to the middle (set by MakeDialoguePrefab).
    bool centreLoneButton = false;

    // Raises a new dialog and returns it. Texts are logical-order and shown shaped. When
    // the scene holds no template, one is made from MakeDialoguePrefab() on a canvas of its
    // own (with a warning), so the message is never lost.
    static engine::Ref<DialogueWindow> Show(const std::string& desc, const std::string& title, Action button1,
                                            ButtonColor button1Color, const std::string& button1Txt,
                                            Action button2, ButtonColor button2Color,
                                            const std::string& button2Txt, Action onClose);

    void ActButton1();
    void ActButton2();
    void CloseButton();
    void anim_OnClosed() override;
    void CustomAwake() override;

    bool closing() const { return closing_; }

    // Whether a dialog raised by Show() is up and not yet closing. The board takes no input
    // meanwhile.
    static bool AnyShown();

    // The default dialog: a dimmed screen, a rounded panel with the title, the message, a
    // close control and two buttons, wired to the operations above, with the window
    // animator. Its root is named "DialogueWindow" and stretches over its parent.
    static std::shared_ptr<engine::Prefab> MakeDialoguePrefab();

  private:
    static inline engine::PerEngine<std::vector<engine::Ref<DialogueWindow>>> shown_{"DialogueWindow.shown_"};
    void SetButton(engine::ui::Button* button, engine::ui::Text* caption, bool shown, ButtonColor color,
                   const std::string& text);
    bool closing_ = false;
};

}  // namespace harfriz
