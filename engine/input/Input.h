// Pointer, keyboard and gamepad state for the current frame. Back ends feed raw events into the
// running engine's InputState (each engine keeps its own); game code reads the statics of
// Input, which throw std::logic_error while no engine runs.
//
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <string>
#include <unordered_set>

#include "engine/core/Math.h"

namespace engine {

enum class Key {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Shift,  // either shift key
};

// The buttons of a game controller in the common layout (A at the bottom, B on the right).
// A stick pushed past half way also counts as the d-pad in its direction.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

// What the player used last: prompts show keys or pad buttons only while those are in use.
enum class InputSource { Pointer, Keyboard, Gamepad };

// "a".."z", "0".."9", "escape", "return", "space", "backspace", "shift", "f1".."f12", arrows;
// Key::None otherwise.
Key KeyFromName(const std::string& name);

struct InputState {
    // Edge flags live for one frame.
    bool pointerDown = false;
    bool pointerUp = false;
    bool pointerHeld = false;
    Vector2 pointerPosition{};
    int touchCount = 0;
    bool pointerIsTouch = false;
    std::unordered_set<Key> keysDown, keysUp, keysHeld;
    std::unordered_set<PadButton> padDown, padUp, padHeld;
    InputSource lastSource = InputSource::Pointer;
    std::string typedText;  // text entered this frame (UTF-8)
    float scrollDelta = 0;

    // Called by the engine at the start of a frame, before the back end pumps its events.
    void BeginFrame();
    // Raw events from a back end.
    void PressPointer(Vector2 screen, bool touch = false);
    void MovePointer(Vector2 screen);
    void ReleasePointer(Vector2 screen);
    void PressKey(Key k);
    void ReleaseKey(Key k);
    void PressPad(PadButton b);
    void ReleasePad(PadButton b);
    void TypeText(const std::string& utf8) { typedText += utf8; }
};

class Input {
  public:
    // Mouse button 0 is the primary pointer; the first touch drives it as well.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 mousePosition();
    static int touchCount();
    // The primary-button axis: 1 while the primary pointer is held, else exactly 0.
    static float PrimaryButtonAxis();
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    static bool GetKey(Key k);
    static bool GetPadButtonDown(PadButton b);
    static bool GetPadButtonUp(PadButton b);
    static bool GetPadButton(PadButton b);
    static InputSource lastSource();
    static const std::string& inputString();
    static float scrollDelta();
};

}  // namespace engine
