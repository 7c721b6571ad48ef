// An on/off switch: a click flips it; its graphic (a check mark) shows while it is on.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    // Called with the new state after every change (not for SetIsOnWithoutNotify).
    Event<bool> onValueChanged;
    // Shown (alpha 1) while on, hidden (alpha 0) while off.
    Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    // Notifies the listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

  private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace engine::ui
