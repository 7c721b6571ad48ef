/*
 * Builds the credits panel in code and opens and closes it through the base window's
 * animator-driven Open and Close. Build wires the close button to CloseButton, and Show fetches
 * the animator that CloseButton later reuses.
 */
#include "menus/CireditsWindow.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;

void CireditsWindow::Show() {
    _animator = FetchAnimator();
    BringToFront();
    Open(_animator.get());
}

void CireditsWindow::CloseButton() {
    // Falls back to a fresh fetch when the stored reference is empty, for example if Show has not
    // run yet.
    Close(_animator ? _animator.get() : FetchAnimator());
}

CireditsWindow* CireditsWindow::Build(engine::Transform* parent) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<CireditsWindow> shell =
        BuildWindowShell<CireditsWindow>("CireditsWindow", parent, {860, 900});
    engine::Transform* p = shell.panel;
    auto* w = shell.window;
    Label("Title", p, Strings::Get("app.name"), 80, {700, 120}, {0, 330}, Palette::Teal);
    Label("Body", p, Strings::Get("credits.about"), 44, {740, 480}, {0, 10});
    ui::Button* close =
        PillButton("Close", p, Art::ButtonGreen, Strings::Get("button.close"), {320, 120}, {0, -340});
    // The listener keeps a Ref and tests it on each click instead of holding the raw pointer.
    engine::Ref<CireditsWindow> self = w;
    close->onClick.AddListener([self] {
        if (self) self->CloseButton();
    });
    return w;
}

}  // namespace harfriz
