// Alpha and input switches for a whole UI subtree (a window fading in or out).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

class CanvasGroup : public Behaviour {
  public:
    float alpha = 1;
    // False: the selectables below take no input (they keep receiving no clicks).
    bool interactable = true;
    // False: the graphics below are not hit by the pointer (clicks pass through).
    bool blocksRaycasts = true;
};

}  // namespace engine::ui
