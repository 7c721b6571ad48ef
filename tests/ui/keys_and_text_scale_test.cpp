// The engine's side of playing without a mouse and of larger text: a shortcut key clicks its
// button only where a press could reach it, and the labels' text size grows as far as each
// rectangle holds it.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Shortcut.h"
#include "engine/ui/Text.h"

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
