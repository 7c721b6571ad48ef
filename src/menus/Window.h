// The window convention every modal panel follows.
//
// A window is a UI panel with an engine::Animator whose controller has a bool "show" and
// an int "anim" (AnimatorController::Window()): opening sets "show" true and "anim" 0,
// closing sets "show" false, and the closing clip's last frame sends "anim_OnClosed" to the
// window. Windows never deactivate themselves when closing; hidden is the animator's state.
//
// The creation hook calls CustomAwake(); a window that needs its own creation hook
// overrides OnCreate instead, and CustomAwake is then not called for it.
//
// This header gives every window what its declaration needs: Behaviour, Ref<T> and the
// Animator its `_animator` holds. A window's header declares only the widgets it names.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace harfriz {

class Window : public engine::Behaviour {
  public:
    enum class ButtonColor { Red = 0, Green = 1 };

    Window();

    void OnCreate() override { CustomAwake(); }
    // Per-window initialisation at creation; nothing in the base.
    virtual void CustomAwake() {}
    // The end of the closing animation; nothing in the base.
    virtual void anim_OnClosed() {}

  protected:
    // The animator of this window's object (null when it has none, with an error logged once).
    engine::Animator* FetchAnimator();
    // "show" = true then "anim" = 0, or "anim" first when `animFirst` (the order carries no meaning).
    static void Open(engine::Animator* animator, bool animFirst = false);
    static void Close(engine::Animator* animator);
    // Draws this window over its siblings.
    void BringToFront();

  private:
    bool warnedNoAnimator_ = false;
};

}  // namespace harfriz
