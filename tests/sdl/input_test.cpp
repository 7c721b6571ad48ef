// SDL events into the engine's input: the pointer's coordinates flip to y up and scale to
// drawable pixels, touches drive the pointer once (SDL's synthetic mouse copies are ignored),
// keys, text and the wheel pass through, Alt+Return stays with the window.
#include <gtest/gtest.h>

#include "engine/backend/sdl/InputMapper.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using engine::sdl::InputMapper;
using engine::sdl::KeyFromSdl;

namespace {

// Feeds hand-built SDL events to an InputMapper and checks the InputState it fills in, then
// repeats the trip through SDL's real queue and a running engine. The small builders make one
// event each, zeroed apart from the fields they set. State carries over from event to event, so
// the order inside a test matters: BeginFrame drops the presses of the last frame, while what is
// held stays until its release arrives.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union whose motion and button members are laid out differently, so only the
    // member that matches the type may be filled in.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        e.button.button = button;
    }
    return e;
}

// Finger positions are fractions of the window from 0 to 1, not pixels as for the mouse. The touch
// device is the same throughout, so only the finger id tells two fingers apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode k, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

// GoogleTest builds a new fixture for each test, so no held key or finger leaks from one test into
// the next.
struct MapperFixture : ::testing::Test {
    MapperFixture() { m.SetSizes(540, 960, 1080, 1920); }  // a 2x high-DPI window
    InputMapper m;
    InputState in;
};

TEST_F(MapperFixture, MouseButtonOneIsThePointerInDrawablePixelsYUp) {
    m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), in);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_TRUE(in.pointerHeld);
    EXPECT_FALSE(in.pointerIsTouch);
    EXPECT_EQ(in.pointerPosition, (Vector2{20, 1919}));  // top row of the window = top of the screen

    in.BeginFrame();
    m.Handle(Mouse(SDL_MOUSEMOTION, 270, 959), in);
    // Scaled by 2, y is 1918, and 1919 - 1918 = 1: the bottom window row lands on 1, not 0,
    // because one window pixel covers two drawable ones.
    EXPECT_EQ(in.pointerPosition, (Vector2{540, 1}));
    m.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 480), in);
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_EQ(in.pointerPosition, (Vector2{540, 959}));

    // Other buttons are not the pointer.
    in.BeginFrame();
    m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT), in);
    EXPECT_FALSE(in.pointerDown);
}

TEST_F(MapperFixture, TouchDrivesThePointerOnceAndCountsFingers) {
    m.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), in);
    // SDL's mouse copy of the same touch must not press again or move the pointer.
    m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), in);
    m.Handle(Mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID), in);
    EXPECT_TRUE(in.pointerDown);
    EXPECT_TRUE(in.pointerIsTouch);
    EXPECT_EQ(in.touchCount, 1);
    // 0.25 * 1080 = 270, and 1920 - 0.75 * 1920 = 480. A fraction flips against the full height,
    // without the 1 that the mouse rows take off.
    EXPECT_EQ(in.pointerPosition, (Vector2{270, 480}));

    m.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f), in);
    EXPECT_EQ(in.touchCount, 2);
    m.Handle(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.1f), in);  // the second finger does not steer
    EXPECT_EQ(in.pointerPosition, (Vector2{270, 480}));
    m.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), in);
    EXPECT_EQ(in.pointerPosition, (Vector2{540, 960}));

    in.BeginFrame();
    m.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), in);
    m.Handle(Mouse(SDL_MOUSEBUTTONUP, 1, 1, SDL_TOUCH_MOUSEID), in);
    // Lifting the finger that steers ends the press, even though finger 8 is still down; that
    // finger only counts.
    EXPECT_TRUE(in.pointerUp);
    EXPECT_FALSE(in.pointerHeld);
    EXPECT_EQ(in.touchCount, 1);
    m.Handle(Finger(SDL_FINGERUP, 8, 0.8f, 0.1f), in);
    EXPECT_EQ(in.touchCount, 0);
}

TEST_F(MapperFixture, KeysTextAndWheel) {
    m.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), in);
    m.Handle(KeyEvent(SDL_KEYDOWN, SDLK_F11), in);
    EXPECT_TRUE(in.keysDown.count(Key::Escape));
    EXPECT_TRUE(in.keysHeld.count(Key::F11));
    in.BeginFrame();
    m.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), in);
    EXPECT_TRUE(in.keysUp.count(Key::Escape));
    EXPECT_FALSE(in.keysHeld.count(Key::Escape));

    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // Each of the two letters takes two bytes in UTF-8, and they must come through as whole
    // characters.
    SDL_strlcpy(t.text.text, "\u0633\u0644", sizeof(t.text.text));
    m.Handle(t, in);
    EXPECT_EQ(in.typedText, "\u0633\u0644");

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 1.5f;
    m.Handle(w, in);
    // A flipped wheel reports the opposite sign, so the second event counts as -0.5. Both fall in
    // one frame and add up: 1.5 - 0.5 = 1.0.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    w.wheel.preciseY = 0.5f;
    m.Handle(w, in);
    EXPECT_FLOAT_EQ(in.scrollDelta, 1.0f);
}

TEST_F(MapperFixture, ControllerButtonsAndTheStickBecomePadButtons) {
    auto button = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    auto axis = [](Uint8 a, Sint16 v) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = a;
        e.caxis.value = v;
        return e;
    };
    m.Handle(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), in);
    EXPECT_TRUE(in.padDown.count(PadButton::A));
    EXPECT_EQ(in.lastSource, InputSource::Gamepad);
    in.BeginFrame();
    m.Handle(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), in);
    EXPECT_TRUE(in.padUp.count(PadButton::A));
    EXPECT_FALSE(in.padHeld.count(PadButton::A));

    // The stick: pushed past half way it holds the d-pad direction, and lets go only once
    // it is back near the middle (no flicker around the threshold).
    struct Step {
        Uint8 axis;
        // Full travel is about 32768. The rows place the press point between 10000 and 20000 and
        // the release point between 4000 and 12000.
        Sint16 value;
        bool left, down;
    } steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -10000, false, false},  // not far enough
        {SDL_CONTROLLER_AXIS_LEFTX, -20000, true, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -12000, true, false},  // still held
        {SDL_CONTROLLER_AXIS_LEFTX, -4000, false, false},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, false, true},  // SDL's y grows downwards
    };
    // The rows run in order through one mapper: -12000 counts as held only because -20000 came
    // before it. With no BeginFrame in between, the press and the release are both still recorded
    // after the loop.
    for (const Step& s : steps) {
        m.Handle(axis(s.axis, s.value), in);
        EXPECT_EQ(in.padHeld.count(PadButton::DpadLeft) > 0, s.left) << s.value;
        EXPECT_EQ(in.padHeld.count(PadButton::DpadDown) > 0, s.down) << s.value;
    }
    EXPECT_TRUE(in.padDown.count(PadButton::DpadLeft)) << "the push is a press";
    EXPECT_TRUE(in.padUp.count(PadButton::DpadLeft));

    // A key press hands the prompts back to the keyboard.
    m.Handle(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), in);
    EXPECT_EQ(in.lastSource, InputSource::Keyboard);
}

TEST(SdlKeys, MapsTheEngineKeys) {
    // The ends of the letter, digit and function key ranges are covered, along with keys that
    // share one engine key, such as both Shifts or keypad Enter and Return. A key without a
    // counterpart, such as F13, must give None.
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_a, Key::A},
        {SDLK_z, Key::Z},
        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_AC_BACK, Key::Escape},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_SPACE, Key::Space},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_LSHIFT, Key::Shift},
        {SDLK_RSHIFT, Key::Shift},
        {SDLK_LCTRL, Key::None},
        {SDLK_F13, Key::None},
    };
    for (auto [sdlKey, key] : cases) EXPECT_EQ(KeyFromSdl(sdlKey), key) << SDL_GetKeyName(sdlKey);
}

// Through the real back end: events pushed into SDL's queue reach Input in the next frame.
TEST(SdlBackendInput, PushedEventsReachTheEngine) {
    harfriz_test::UseHeadlessDrivers();
    harfriz_test::TempDataFolder data;
    SdlOptions o;
    o.hidden = true;
    Engine eng(MakeSdlBackend(o));
    int h = eng.backend().Video().ScreenHeight();

    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    SDL_PushEvent(&down);
    SDL_Event ret = KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);  // the window's fullscreen toggle
    SDL_PushEvent(&ret);
    SDL_Event b = KeyEvent(SDL_KEYDOWN, SDLK_b);
    // This key comes after Alt+Return in the queue, so its arrival shows that the missing Return
    // was held back and not just left unread.
    SDL_PushEvent(&b);
    // One step has to drain all three queued events, since the checks below look at this frame
    // only.
    eng.Step(1.0f / 60);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Drawable pixels per window pixel, taking the default window to be 540 wide. The event used
    // window coordinates, so the expected position needs this factor; it is 1 on an ordinary
    // display.
    float scale = static_cast<float>(eng.backend().Video().ScreenWidth()) / 540.0f;
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 100 * scale);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, h - 1 - 200 * scale);
    EXPECT_TRUE(Input::GetKeyDown(Key::B));
    EXPECT_FALSE(Input::GetKeyDown(Key::Return)) << "Alt+Return belongs to the window";

    Application::SetClipboardText("\u0633\u0644\u0627\u0645");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "\u0633\u0644\u0627\u0645");
    // SDL returns the clipboard text as a copy that the caller must free with SDL_free.
    SDL_free(clip);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // The quit event takes effect only when a step reads the queue; it must then show both on the
    // window and on the engine.
    eng.Step(1.0f / 60);
    EXPECT_TRUE(eng.backend().Video().CloseRequested());
    EXPECT_TRUE(eng.quitRequested());
}

}  // namespace
