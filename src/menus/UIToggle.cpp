/*
 * Copies a toggle's state into an animator bool, once on enabling and then on each change, and
 * also builds the complete switch object. The listener lives only between OnEnable and OnDisable.
 */
#include "menus/UIToggle.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "menus/MenuStyle.h"

namespace harfriz {

namespace ui = engine::ui;

void UIToggle::OnEnable() {
    animator = GetComponent<engine::Animator>();
    toggle = GetComponent<ui::Toggle>();
    if (!animator || !toggle) return;
    // The listener hears only later changes, so the present state is pushed here first.
    animator->SetBool("on", toggle->isOn());
    if (listener_) toggle->onValueChanged.RemoveListener(listener_);
    engine::Ref<UIToggle> self = this;
    // The state is read from the toggle itself, not from the argument, and the references are
    // tested because the listener could outlive the component.
    listener_ = toggle->onValueChanged.AddListener([self](bool) {
        if (self && self->animator && self->toggle) self->animator->SetBool("on", self->toggle->isOn());
    });
}

void UIToggle::OnDisable() {
    if (toggle && listener_) toggle->onValueChanged.RemoveListener(listener_);
    // Zero stands for no listener, which is what both removal checks test.
    listener_ = 0;
}

ui::Toggle* UIToggle::BuildSwitch(engine::Transform* parent, engine::Vector2 pos) {
    using namespace menus;
    engine::SceneObject* o = Box("Switch", parent, {180, 96}, pos);
    // The cream panel art, tinted by the switch animator, makes a rounded track.
    auto* track = o->AddComponent<ui::Image>(Art::Panel);
    track->SetType(ui::ImageType::Sliced);
    track->SetSliceBorder({64, 64, 64, 64});
    track->SetPixelsPerUnitMultiplier(1.4f);
    auto* knob = Box("Knob", &o->transform(), {76, 76})->AddComponent<ui::Image>(Art::Panel);
    knob->SetType(ui::ImageType::Sliced);
    knob->SetSliceBorder({64, 64, 64, 64});
    knob->SetPixelsPerUnitMultiplier(1.6f);
    knob->SetRaycastTarget(false);
    auto* t = o->AddComponent<ui::Toggle>();
    // The toggle's own transition is off, leaving the look to the animator.
    t->transition = ui::Transition::None;
    engine::SwitchLook look;
    // The 76 wide knob centred at 44 ends at 82, which leaves 8 units to the track's edge at 90;
    // -44 mirrors that.
    look.offX = -44;
    look.onX = 44;
    look.offColor = {0.72f, 0.75f, 0.78f, 1};
    look.onColor = Palette::Teal;
    o->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Switch(look));
    // Added last, so that the Toggle and the Animator its OnEnable looks up are already on the
    // object.
    o->AddComponent<UIToggle>();
    return t;
}

}  // namespace harfriz
