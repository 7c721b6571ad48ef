/*
 * Derives the pressed, disabled or normal look from the current state and puts it on the graphic's
 * tint or the object's scale. Input and enable handlers change the flags and call UpdateLook,
 * which LateUpdate also repeats, so applying a look twice must have no further effect.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::ui {

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    UpdateLook();
}

void Selectable::FindParts() const {
    const unsigned long version = sceneObject().world().treeVersion();
    if (partsAt_ == version) return;
    groups_.clear();
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* g = t->sceneObject().GetComponent<CanvasGroup>()) groups_.push_back(g);
    ownGraphic_ = GetComponent<Graphic>();
    partsAt_ = version;
}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    FindParts();
    // Only the group pointers are cached; their enabled and interactable flags are read on each
    // call, so switching a group needs no new tree version.
    for (const CanvasGroup* g : groups_)
        if (g->enabled() && !g->interactable) return false;
    return true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    UpdateLook();
}

void Selectable::OnEnable() {
    UpdateLook();
}

void Selectable::OnDisable() {
    pressed_ = false;
    UpdateLook();
}

Graphic* Selectable::LookGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    FindParts();
    return ownGraphic_;
}

void Selectable::UpdateLook() {
    bool usable = IsInteractable();
    if (transition == Transition::ColorTint) {
        if (Graphic* g = LookGraphic())
            g->SetTint(!usable && isActiveAndEnabled() ? colors.disabledColor
                       : pressed_ && usable            ? colors.pressedColor
                                                       : colors.normalColor);
    }
    bool shrink = transition == Transition::Scale && pressed_ && usable;
    // scaled_ makes the shrink happen once per press; repeated each frame, 0.92 would become
    // 0.8464 on the second and baseScale_ would be overwritten with a shrunken scale.
    if (shrink && !scaled_) {
        baseScale_ = transform().localScale();
        transform().SetLocalScale(baseScale_ * pressedScale);
        scaled_ = true;
    } else if (!shrink && scaled_) {
        transform().SetLocalScale(baseScale_);
        scaled_ = false;
    }
}

}  // namespace engine::ui
