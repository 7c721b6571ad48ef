// The animated look of an on/off switch: keeps the animator's bool "on" equal to the
// toggle's state on the same object, from every enable on.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
namespace ui {
class Toggle;
}
}  // namespace engine

namespace harfriz {

class UIToggle : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Toggle> toggle;

    void OnEnable() override;
    void OnDisable() override;

    // A switch under `parent`: a rounded track with a sliding knob, a Toggle, the switch
    // animator and a UIToggle. Returns the toggle.
    static engine::ui::Toggle* BuildSwitch(engine::Transform* parent, engine::Vector2 pos);

  private:
    int listener_ = 0;  // so that enabling again does not stack a second listener
};

}  // namespace harfriz
