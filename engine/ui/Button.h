// A push button: a press and release on it runs its click listeners.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;

    // Clicks from code, like the player would: nothing when not interactable or inactive.
    void Click();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine::ui
