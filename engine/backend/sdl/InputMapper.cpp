/*
 * Translates SDL events into changes on an InputState, converting positions to bottom-left
 * drawable pixels. Handle is the entry point; it uses the key and button tables, the coordinate
 * conversions and StickAxis, and keeps between events which fingers are down, which device owns
 * the pointer and which controllers are open. Mouse and finger share one pointer, and whichever
 * presses first keeps it until released. SetSizes has to be called with the real sizes before
 * positions mean anything, since all sizes start at 1.
 */
#include "engine/backend/sdl/InputMapper.h"

#include <algorithm>

namespace engine::sdl {

Key KeyFromSdl(SDL_Keycode code) {
    // SDL's letter codes are consecutive, so the offset carries over: SDLK_c becomes Key::A + 2.
    // This relies on the engine's Key values for letters, digits and function keys being in the
    // same unbroken order.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Escape;  // Android-style back button
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        default:
            return Key::None;
    }
}

// `out` is left untouched when the result is false, so callers must check the result before
// reading it.
bool PadButtonFromSdl(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = PadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = PadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = PadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = PadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = PadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = PadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = PadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = PadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = PadButton::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = PadButton::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = PadButton::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = PadButton::DpadRight;
            return true;
        default:
            return false;
    }
}

InputMapper::~InputMapper() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Each direction is pressed at half deflection and released below a quarter. At 12000 neither test
// holds, so the direction keeps its state; at 20000 positive is pressed, and at 8000 it is
// released.
void InputMapper::StickAxis(int value, PadButton negative, PadButton positive, InputState& input) {
    constexpr int kPress = 16384, kRelease = 8192;  // of 32767
    auto set = [&](PadButton b, bool pushed, bool resting) {
        // Checking the held set first means a stream of axis events yields one press and one
        // release, not one per event.
        const bool held = input.padHeld.count(b) > 0;
        if (pushed && !held) input.PressPad(b);
        if (resting && held) input.ReleasePad(b);
    };
    set(negative, value <= -kPress, value > -kRelease);
    set(positive, value >= kPress, value < kRelease);
}

// The floor of 1 keeps FromWindow from dividing by zero when a size is reported as 0.
void InputMapper::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawableW_ = std::max(1, drawableW);
    drawableH_ = std::max(1, drawableH);
}

// With an 800x600 window on a 1600x1200 drawable, the point (10, 20) becomes (20, 1159).
Vector2 InputMapper::FromWindow(float x, float y) const {
    float sx = static_cast<float>(drawableW_) / windowW_;
    float sy = static_cast<float>(drawableH_) / windowH_;
    // Pixel rows count from the top; the engine's y counts from the bottom edge.
    return {x * sx, static_cast<float>(drawableH_) - 1 - y * sy};
}

// Touch positions are fractions of the window, so only the drawable size matters: (0.25, 0.25) on
// 1600x1200 becomes (400, 900).
Vector2 InputMapper::FromTouch(float x, float y) const {
    return {x * drawableW_, (1 - y) * drawableH_};
}

// True means the event belongs to input, even if it was ignored, as with a right click or an
// unmapped key. False leaves it for the caller.
bool InputMapper::Handle(const SDL_Event& e, InputState& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse clicks; the finger events already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            if (fingerIsPointer_) return true;
            mouseIsPointer_ = true;
            input.PressPointer(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                               false);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            // A release counts only if its press was taken, so a click made while a finger held
            // the pointer does not end that finger's press.
            if (!mouseIsPointer_) return true;
            mouseIsPointer_ = false;
            input.ReleasePointer(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            // Motion is passed on without a button held, so the pointer also follows a hovering
            // mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerIsPointer_) return true;
            input.MovePointer(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float dy = e.wheel.preciseY;
            // A flipped wheel reports the opposite sign; negating it gives both settings the same
            // direction.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            input.scrollDelta += dy;
            return true;
        }
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // mouse reported as touch
            fingers_.push_back(e.tfinger.fingerId);
            // Only a finger that lands alone can take the pointer. After the pointer finger lifts
            // while another stays down, a new finger makes the count 2 and is only counted, until
            // all have lifted.
            if (fingers_.size() == 1 && !mouseIsPointer_) {
                fingerIsPointer_ = true;
                input.PressPointer(FromTouch(e.tfinger.x, e.tfinger.y), true);
            }
            input.touchCount = fingersDown();
            return true;
        }
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // While fingerIsPointer_ is set, the front of the list is the finger that pressed, so
            // movement of later fingers is ignored.
            if (fingerIsPointer_ && !fingers_.empty() && fingers_.front() == e.tfinger.fingerId)
                input.MovePointer(FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            auto it = std::find(fingers_.begin(), fingers_.end(), e.tfinger.fingerId);
            if (it == fingers_.end()) return true;
            // Must be worked out before the erase, which invalidates the iterator and moves the
            // next finger to the front.
            bool wasPointer = fingerIsPointer_ && it == fingers_.begin();
            fingers_.erase(it);
            if (wasPointer) {
                input.ReleasePointer(FromTouch(e.tfinger.x, e.tfinger.y));
                // The other fingers keep counting but do not take over the pointer.
                fingerIsPointer_ = false;
            }
            input.touchCount = fingersDown();
            if (fingers_.empty()) fingerIsPointer_ = false;
            return true;
        }
        case SDL_KEYDOWN: {
            // Auto-repeat is dropped, so holding a key is a single press; repeated characters
            // still arrive as text input.
            if (e.key.repeat) return true;
            Key k = KeyFromSdl(e.key.keysym.sym);
            if (k != Key::None) input.PressKey(k);
            return true;
        }
        case SDL_KEYUP: {
            Key k = KeyFromSdl(e.key.keysym.sym);
            if (k != Key::None) input.ReleaseKey(k);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, as SDL_GameControllerOpen expects. In the removal
            // event it is an instance id, which is why that case compares joystick ids.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto gone = std::find_if(controllers_.begin(), controllers_.end(), [&](SDL_GameController* c) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
            });
            if (gone != controllers_.end()) {
                SDL_GameControllerClose(*gone);
                controllers_.erase(gone);
            }
            // Buttons held on a controller that went away are let go.
            auto held = input.padHeld;
            // The loop runs over a copy, so it stays valid even if ReleasePad changes the held
            // set.
            for (PadButton b : held) input.ReleasePad(b);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (!PadButtonFromSdl(e.cbutton.button, b)) return true;
            if (e.type == SDL_CONTROLLERBUTTONDOWN)
                input.PressPad(b);
            else
                input.ReleasePad(b);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            // Only the left stick is mapped; other axes are consumed without effect. Up is the
            // negative side, so -20000 on the vertical axis presses DpadUp.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                StickAxis(e.caxis.value, PadButton::DpadLeft, PadButton::DpadRight, input);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y grows downwards
                StickAxis(e.caxis.value, PadButton::DpadUp, PadButton::DpadDown, input);
            return true;
        case SDL_TEXTINPUT:
            input.TypeText(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                auto held = input.keysHeld;
                // Also iterates over a copy, as the releases may alter keysHeld.
                for (Key k : held) input.ReleaseKey(k);
                return true;
            }
            // Other window events, such as resizing, are reported as not handled so the caller can
            // act on them.
            return false;
        default:
            return false;
    }
}

}  // namespace engine::sdl
