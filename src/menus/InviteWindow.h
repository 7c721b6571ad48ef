// The invitation window: share the invitation text by e-mail, SMS or the system's share
// sheet. The first share ever started pays the invitation reward (progress/Invitation.h)
// and says so in a message dialog; later shares pay nothing, whatever the player does in
// the share dialog.
#pragma once

#include "engine/core/PerEngine.h"
#include "menus/Window.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace harfriz {

class InviteWindow : public Window {
  public:
    // ---- fields, in the game's declaration order ----
    engine::Ref<engine::Animator> _animator;
    static inline engine::PerEngine<engine::Ref<InviteWindow>> instance{"InviteWindow.instance"};
    engine::Ref<engine::ui::Text> addCoinText;  // the reward, "+300    "

    void CustomAwake() override;
    void Show();
    void Hide();
    void Email();
    void Sms();
    void More();
    void EarnGift();

    // A ready-made window under `parent` (a canvas): the invitation, the reward, the three
    // share buttons and a close control, wired and hidden.
    static InviteWindow* Build(engine::Transform* parent);
};

}  // namespace harfriz
