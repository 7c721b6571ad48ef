// The engine's side of playing without a mouse and of larger text: a shortcut key clicks its
// button only where a press could reach it, and the labels' text size grows as far as each
// rectangle holds it; the keyboard focus steps through what a press could reach.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Shortcut.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace uitest;

TEST(Shortcut, ClicksItsButtonOnlyWhereAPressCouldReachIt) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    Image* face = MakeImage("Button", &canvas->transform(), {0, 0}, {200, 100});
    auto* button = face->sceneObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto* s = face->sceneObject().AddComponent<Shortcut>();
    s->key = Key::Num1;
    s->pad = PadButton::Y;
    h.Step();

    h.PressKey(Key::Num1);
    EXPECT_EQ(clicks, 1);
    h.PressPad(PadButton::Y);
    EXPECT_EQ(clicks, 2);
    h.PressKey(Key::Num2);
    EXPECT_EQ(clicks, 2) << "another key";

    button->SetInteractable(false);
    h.PressKey(Key::Num1);
    EXPECT_EQ(clicks, 2) << "not interactable";
    button->SetInteractable(true);

    // A window over it (a later, frontmost raycast target) takes the press, and the key.
    Canvas* front = MakeCanvas("Front", 5);
    MakeImage("Window", &front->transform(), {0, 0}, {600, 600});
    h.Step();
    h.PressKey(Key::Num1);
    EXPECT_EQ(clicks, 2) << "covered";
    front->sceneObject().SetActive(false);
    h.Step();
    h.PressKey(Key::Num1);
    EXPECT_EQ(clicks, 3);
}

TEST(TextScale, LabelsGrowAsFarAsTheirRectanglesHoldThem) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    auto label = [&](const std::string& name, Vector2 size, bool bestFit) {
        auto* t =
            MakeRect(name, &canvas->transform(), {0, 0}, size)->sceneObject().AddComponent<Text>("abcd");
        t->SetFontSize(20);
        t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
        t->SetResizeTextForBestFit(bestFit);
        t->SetResizeTextMinSize(10);
        t->SetResizeTextMaxSize(20);
        return t;
    };
    Text* roomy = label("Roomy", {1000, 200}, false);
    h.Step();
    Text* tight = label("Tight", {roomy->Layout().lines[0].box.width + 1, 200}, false);
    Text* fitted = label("Fitted", {1000, 200}, true);
    h.Step();
    EXPECT_FLOAT_EQ(Text::scale(), 1);
    EXPECT_FLOAT_EQ(roomy->Layout().fontSize, 20);

    struct Case {
        float scale;
        float roomy, tight, fitted;
    } cases[] = {
        {1.5f, 30, 20, 30},  // the tight label already fills its box: it keeps its size
        {1.25f, 25, 20, 25},
        {1, 20, 20, 20},
    };
    for (const Case& c : cases) {
        Text::SetScale(c.scale);
        EXPECT_FLOAT_EQ(roomy->Layout().fontSize, c.roomy) << c.scale;
        EXPECT_FLOAT_EQ(tight->Layout().fontSize, c.tight) << c.scale;
        EXPECT_FLOAT_EQ(fitted->Layout().fontSize, c.fitted) << c.scale << ": best fit looks higher";
    }
}

TEST(KeyFocus, TabStepsInReadingOrderArrowsMoveEnterClicksAndARingShows) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    EventSystem& events = EventSystem::Ensure();
    EventSystem::focusOptions().rightToLeft = true;
    // A row of three (read right to left) over a lone one.
    std::vector<std::string> clicked;
    auto button = [&](const std::string& name, Vector2 pos) {
        Image* face = MakeImage(name, &canvas->transform(), pos, {160, 100});
        face->sceneObject().AddComponent<Button>()->onClick.AddListener(
            [&clicked, name] { clicked.push_back(name); });
        return &face->sceneObject();
    };
    SceneObject* right = button("Right", {300, 200});
    SceneObject* middle = button("Middle", {0, 210});  // a little off the row's line: still the row
    SceneObject* left = button("Left", {-300, 200});
    SceneObject* below = button("Below", {0, -200});
    h.Step();
    EXPECT_EQ(events.Focusables(), (std::vector<SceneObject*>{right, middle, left, below}));
    EXPECT_EQ(events.focusedObject(), nullptr);

    struct Step {
        Key key;
        bool shift;
        SceneObject* focus;
    } steps[] = {
        {Key::Tab, false, right},  {Key::Tab, false, middle},
        {Key::Tab, true, right},   {Key::Tab, true, nullptr},  // past the start: out of the widgets
        {Key::Tab, true, below},   {Key::Up, false, middle},
        {Key::Left, false, left},  {Key::Left, false, left},  // nothing further that way
        {Key::Down, false, below},
    };
    for (const Step& s : steps) {
        if (s.shift) h.HoldKey(Key::Shift);
        h.PressKey(s.key);
        if (s.shift) h.ReleaseKey(Key::Shift);
        EXPECT_EQ(events.focusedObject(), s.focus);
    }
    Rect ring;
    EXPECT_TRUE(EventSystem::FocusRing(ring));
    const size_t items = BuildUiDrawList(h.world()).items.size();
    h.PressKey(Key::Return);
    h.PressPad(PadButton::A);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Below", "Below"}));

    // A window opened over the widgets: the focus lapses and goes to the window's button.
    Canvas* front = MakeCanvas("Front", 5);
    Image* window = MakeImage("Window", &front->transform(), {0, 0}, {1000, 1000});
    Image* ok = MakeImage("Ok", &window->transform(), {0, 0}, {200, 100});
    ok->sceneObject().AddComponent<Button>();
    events.FocusWhenReachable(&window->sceneObject());
    h.Step();
    h.Step();
    EXPECT_EQ(events.focusedObject(), &ok->sceneObject());
    front->sceneObject().SetActive(false);
    h.Step();
    EXPECT_EQ(events.focusedObject(), nullptr) << "its window went away";

    // The pointer ends the keyboard's focus, and the ring goes with the keys.
    h.PressKey(Key::Tab);
    EXPECT_EQ(BuildUiDrawList(h.world()).items.size(), items);
    h.Click({540, 960});  // on nothing
    EXPECT_EQ(events.focusedObject(), nullptr);
    EXPECT_FALSE(EventSystem::FocusRing(ring));
}
