// Where input comes from: a back end feeds the frame's raw events (pointer, touch, keys,
// text) into the engine's input state.
#pragma once

namespace engine {

struct InputState;

class InputDevice {
  public:
    virtual ~InputDevice() = default;
    // Feeds this frame's raw input events into `input`.
    virtual void PumpInput(InputState& input) = 0;
};

}  // namespace engine
