// Base of the interactive widgets: interactable, and a pressed/disabled look on a target
// graphic (a colour tint) or on the object (a scale).
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class CanvasGroup;

enum class Transition { None, ColorTint, Scale };

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
};

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable, active, enabled and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // Local scale factor while pressed (Transition::Scale).
    float pressedScale = 0.92f;
    // The graphic tinted by ColorTint; a graphic on the same object when unset.
    Ref<Graphic> targetGraphic;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the look in step with colours, interactable and canvas groups changed by code
    // (a subclass overriding it calls this one).
    void LateUpdate() override { UpdateLook(); }

  protected:
    // Applies the look for the current state.
    void UpdateLook();

  private:
    Graphic* LookGraphic() const;
    // The canvas groups on this object and above it, and the graphic on this object, looked
    // up again only after the world's tree has changed.
    void FindParts() const;
    mutable std::vector<CanvasGroup*> groups_;
    mutable Graphic* ownGraphic_ = nullptr;
    mutable unsigned long partsAt_ = 0;
    bool interactable_ = true;
    bool pressed_ = false;
    bool scaled_ = false;
    Vector3 baseScale_{1, 1, 1};
};

}  // namespace engine::ui
