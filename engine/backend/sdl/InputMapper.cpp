#include "engine/backend/sdl/InputMapper.h"

#include <algorithm>

namespace engine::sdl {

Key KeyFromSdl(SDL_Keycode code) {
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
        default:
            return Key::None;
    }
}

void InputMapper::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawableW_ = std::max(1, drawableW);
    drawableH_ = std::max(1, drawableH);
}

Vector2 InputMapper::FromWindow(float x, float y) const {
    float sx = static_cast<float>(drawableW_) / windowW_;
    float sy = static_cast<float>(drawableH_) / windowH_;
    // Pixel rows count from the top; the engine's y counts from the bottom edge.
    return {x * sx, static_cast<float>(drawableH_) - 1 - y * sy};
}

Vector2 InputMapper::FromTouch(float x, float y) const {
    return {x * drawableW_, (1 - y) * drawableH_};
}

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
            if (!mouseIsPointer_) return true;
            mouseIsPointer_ = false;
            input.ReleasePointer(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || fingerIsPointer_) return true;
            input.MovePointer(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            float dy = e.wheel.preciseY;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
            input.scrollDelta += dy;
            return true;
        }
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // mouse reported as touch
            fingers_.push_back(e.tfinger.fingerId);
            if (fingers_.size() == 1 && !mouseIsPointer_) {
                fingerIsPointer_ = true;
                input.PressPointer(FromTouch(e.tfinger.x, e.tfinger.y), true);
            }
            input.touchCount = fingersDown();
            return true;
        }
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            if (fingerIsPointer_ && !fingers_.empty() && fingers_.front() == e.tfinger.fingerId)
                input.MovePointer(FromTouch(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            auto it = std::find(fingers_.begin(), fingers_.end(), e.tfinger.fingerId);
            if (it == fingers_.end()) return true;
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
        case SDL_TEXTINPUT:
            input.TypeText(e.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus never reach us.
                auto held = input.keysHeld;
                for (Key k : held) input.ReleaseKey(k);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine::sdl
