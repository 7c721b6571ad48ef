/*
 * Drives a window's opening and closing through its animator's parameters and routes the closing
 * clip's event back to the window.
 */
#include "menus/Window.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"

namespace harfriz {

Window::Window() {
    // The lambda makes the virtual call when the event arrives, not during construction, so a
    // derived window's override is reached.
    OnEvent("anim_OnClosed", [this] { anim_OnClosed(); });
}

engine::Animator* Window::FetchAnimator() {
    auto* a = GetComponent<engine::Animator>();
    // The flag limits the error to one per window, as callers may ask again on each open or close.
    if (!a && !warnedNoAnimator_) {
        warnedNoAnimator_ = true;
        engine::Log::Error("window '" + name() + "' has no animator; it cannot open or close");
    }
    return a;
}

void Window::Open(engine::Animator* animator, bool animFirst) {
    // A null from FetchAnimator may be passed straight in; the window then simply stays as it is.
    if (!animator) return;
    if (animFirst) animator->SetInteger("anim", 0);
    animator->SetBool("show", true);
    if (!animFirst) animator->SetInteger("anim", 0);
    // Opened from the keys, the window offers its first button as soon as it can be reached.
    if (auto* events = engine::ui::EventSystem::current())
        events->FocusWhenReachable(&animator->sceneObject());
}

void Window::Close(engine::Animator* animator) {
    if (animator) animator->SetBool("show", false);
}

void Window::BringToFront() {
    transform().SetAsLastSibling();
}

}  // namespace harfriz
