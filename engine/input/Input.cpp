/*
 * Turns raw pointer, keyboard and pad events into held state plus edges that last one frame, and
 * answers queries about both. BeginFrame drops the previous frame's edges, text and scroll; the
 * Press, Move and Release methods then record new events, so an event fed before BeginFrame loses
 * its edge. The Input statics look up the running engine's InputState on each call and only read
 * it. KeyFromName stands apart and maps text to a Key.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/core/Context.h"

namespace engine {

namespace {
const InputState& Now(const char* what) {
    return Context::Require(what).State<InputState>();
}

// A key or a button: down only in the frame it goes from free to held.
template <class T>
void Press(std::unordered_set<T>& down, std::unordered_set<T>& held, T v) {
    // Must be tested before the insert below: a repeated press of something already held is not a
    // new edge.
    if (!held.count(v)) down.insert(v);
    held.insert(v);
}
template <class T>
void Release(std::unordered_set<T>& up, std::unordered_set<T>& held, T v) {
    // A release without an earlier press erases nothing and so reports no edge. A press and
    // release within one frame leave the value in both edge sets but not in the held set.
    if (held.erase(v)) up.insert(v);
}
}  // namespace

// The held state, pointer position and lastSource are left alone, since they carry over from frame
// to frame.
void InputState::BeginFrame() {
    pointerDown = false;
    pointerUp = false;
    keysDown.clear();
    keysUp.clear();
    padDown.clear();
    padUp.clear();
    typedText.clear();
    scrollDelta = 0;
}

void InputState::PressPointer(Vector2 screen, bool touch) {
    pointerPosition = screen;
    if (!pointerHeld) pointerDown = true;
    pointerHeld = true;
    pointerIsTouch = touch;
    lastSource = InputSource::Pointer;
    if (touch) touchCount = std::max(touchCount, 1);
}

void InputState::MovePointer(Vector2 screen) {
    pointerPosition = screen;
}

void InputState::ReleasePointer(Vector2 screen) {
    pointerPosition = screen;
    if (pointerHeld) pointerUp = true;
    pointerHeld = false;
    if (pointerIsTouch) touchCount = 0;
}

void InputState::PressKey(Key k) {
    Press(keysDown, keysHeld, k);
    lastSource = InputSource::Keyboard;
}

void InputState::ReleaseKey(Key k) {
    Release(keysUp, keysHeld, k);
}

void InputState::PressPad(PadButton b) {
    Press(padDown, padHeld, b);
    lastSource = InputSource::Gamepad;
}

void InputState::ReleasePad(PadButton b) {
    Release(padUp, padHeld, b);
}

bool Input::GetMouseButtonDown(int b) {
    // The button test comes first, so any other button gives false without looking up the engine.
    return b == 0 && Now("Input::GetMouseButtonDown").pointerDown;
}
bool Input::GetMouseButton(int b) {
    return b == 0 && Now("Input::GetMouseButton").pointerHeld;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && Now("Input::GetMouseButtonUp").pointerUp;
}
Vector2 Input::mousePosition() {
    return Now("Input::mousePosition").pointerPosition;
}
int Input::touchCount() {
    return Now("Input::touchCount").touchCount;
}
float Input::PrimaryButtonAxis() {
    return Now("Input::PrimaryButtonAxis").pointerHeld ? 1.0f : 0.0f;
}
bool Input::GetKeyDown(Key k) {
    return Now("Input::GetKeyDown").keysDown.count(k) > 0;
}
bool Input::GetKeyUp(Key k) {
    return Now("Input::GetKeyUp").keysUp.count(k) > 0;
}
bool Input::GetKey(Key k) {
    return Now("Input::GetKey").keysHeld.count(k) > 0;
}
bool Input::GetPadButtonDown(PadButton b) {
    return Now("Input::GetPadButtonDown").padDown.count(b) > 0;
}
bool Input::GetPadButtonUp(PadButton b) {
    return Now("Input::GetPadButtonUp").padUp.count(b) > 0;
}
bool Input::GetPadButton(PadButton b) {
    return Now("Input::GetPadButton").padHeld.count(b) > 0;
}
InputSource Input::lastSource() {
    return Now("Input::lastSource").lastSource;
}
const std::string& Input::inputString() {
    // The reference is to the live string, which the next BeginFrame empties; copy it to keep the
    // text.
    return Now("Input::inputString").typedText;
}
float Input::scrollDelta() {
    return Now("Input::scrollDelta").scrollDelta;
}

Key KeyFromName(const std::string& raw) {
    std::string n = raw;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    // Relies on A to Z being consecutive in Key: "c" gives Key::A + 2, which is Key::C.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (n[0] - '0'));
    // A lone "f" was already returned as the letter, so only longer names get here: "f12" gives F1
    // + 11, while "f13" and "foo" give None.
    if (n.size() >= 2 && n[0] == 'f') {
        int v = 0;
        for (size_t i = 1; i < n.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(n[i]))) return Key::None;
            v = v * 10 + (n[i] - '0');
        }
        if (v >= 1 && v <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + v - 1);
        return Key::None;
    }
    static const std::unordered_map<std::string, Key> named = {
        {"escape", Key::Escape}, {"return", Key::Return},       {"enter", Key::Return},
        {"space", Key::Space},   {"backspace", Key::Backspace}, {"tab", Key::Tab},
        {"delete", Key::Delete}, {"left", Key::Left},           {"right", Key::Right},
        {"up", Key::Up},         {"down", Key::Down},           {"home", Key::Home},
        {"end", Key::End},       {"shift", Key::Shift}};
    auto it = named.find(n);
    return it == named.end() ? Key::None : it->second;
}

}  // namespace engine
