// Turns SDL events into the engine's input state: mouse button 1 and the first finger drive
// the primary pointer, keys map to engine::Key, text input and the wheel pass through, and
// game controllers (opened as they are plugged in) map to engine::PadButton, their left
// stick counting as the d-pad.
// Window coordinates (top-left origin, y down, screen points) become drawable pixels with
// the origin at the bottom-left, y up.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "engine/input/Input.h"

namespace engine::sdl {

// Key::None for keys the engine does not name.
Key KeyFromSdl(SDL_Keycode code);
// False for buttons the engine does not name.
bool PadButtonFromSdl(Uint8 button, PadButton& out);

class InputMapper {
  public:
    // Sizes used to scale window coordinates to drawable pixels.
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);

    // Feeds one event into `input`. Returns true when the event was input (handled here).
    bool Handle(const SDL_Event& e, InputState& input);

    // Window point (top-left, y down) to engine screen pixel (bottom-left, y up).
    Vector2 FromWindow(float x, float y) const;
    // Normalised touch position (0..1, top-left) to engine screen pixel.
    Vector2 FromTouch(float x, float y) const;

    int fingersDown() const { return static_cast<int>(fingers_.size()); }

    InputMapper() = default;
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;
    ~InputMapper();

  private:
    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    std::vector<SDL_FingerID> fingers_;  // in press order; the first one is the pointer
    bool fingerIsPointer_ = false;
    bool mouseIsPointer_ = false;

    // A stick axis as two d-pad directions, with some slack so that a resting stick does
    // not flicker between them.
    void StickAxis(int value, PadButton negative, PadButton positive, InputState& input);
    std::vector<SDL_GameController*> controllers_;
};

}  // namespace engine::sdl
