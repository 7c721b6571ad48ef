// Buttons, toggles, sliders and input fields driven through the harness pointer and keys.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace uitest;

namespace {

// The canvas is 1080 x 1920 at scale 1, so canvas units are pixels and its centre is (540, 960).
constexpr Vector2 kCentre{540, 960};

struct ButtonScene {
    Canvas* canvas = MakeCanvas();
    Button* button;
    int clicks = 0;
    ButtonScene() {
        Image* img = MakeImage("button", &canvas->transform(), {}, {200, 100});
        button = img->sceneObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
};

}  // namespace

TEST(Button, ClickedOncePerClickAndOnlyWhenPressAndReleaseAreOnIt) {
    Harness h;
    ButtonScene s;
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 1);
    h.Click(kCentre + Vector2{90, 40});
    EXPECT_EQ(s.clicks, 2);
    h.Click(kCentre + Vector2{110, 0});  // beside it
    EXPECT_EQ(s.clicks, 2);

    // Pressed on it, released elsewhere: no click; the pressed look comes and goes.
    h.PointerDown(kCentre);
    EXPECT_TRUE(s.button->isPressed());
    EXPECT_EQ(s.button->GetComponent<Image>()->tint(), s.button->colors.pressedColor);
    h.PointerMove(kCentre + Vector2{300, 0});
    h.PointerUp(kCentre + Vector2{300, 0});
    EXPECT_EQ(s.clicks, 2);
    EXPECT_FALSE(s.button->isPressed());
    EXPECT_EQ(s.button->GetComponent<Image>()->tint(), s.button->colors.normalColor);

    // Not interactable: neither the pointer nor Click() from code.
    s.button->SetInteractable(false);
    h.Click(kCentre);
    s.button->Click();
    EXPECT_EQ(s.clicks, 2);
    s.button->SetInteractable(true);
    s.button->Click();
    EXPECT_EQ(s.clicks, 3);
}

TEST(Button, ScaleTransitionShrinksWhilePressedAndRestores) {
    Harness h;
    ButtonScene s;
    s.button->transition = Transition::Scale;
    s.button->transform().SetLocalScale({2, 2, 1});
    h.PointerDown(kCentre);
    EXPECT_NEAR(s.button->transform().localScale().x, 2 * s.button->pressedScale, 1e-5f);
    h.PointerUp(kCentre);
    EXPECT_EQ(s.button->transform().localScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(s.clicks, 1);
}

TEST(Button, WindowInFrontTakesThePressAndTheButtonGetsNothing) {
    Harness h;
    ButtonScene s;
    // An open window: a later sibling with a full-screen raycast panel and its own button.
    SceneObject* window = CreateUiObject("window", &s.canvas->transform());
    RequireRect(*window).Stretch();
    Image* panel = MakeImage("panel", &window->transform(), {}, {600, 600});
    int windowClicks = 0;
    Image* ok = MakeImage("ok", &window->transform(), {0, -200}, {200, 100});
    ok->sceneObject().AddComponent<Button>()->onClick.AddListener([&] { ++windowClicks; });

    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FALSE(s.button->isPressed());
    h.Click(kCentre + Vector2{0, -200});
    EXPECT_EQ(windowClicks, 1);

    h.PointerMove(kCentre);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EXPECT_EQ(EventSystem::current()->hoveredObject(), &panel->sceneObject());

    // Opened windows draw over by sibling order: moving the button's object last brings it in front.
    s.button->transform().SetAsLastSibling();
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 1);
    s.button->transform().SetAsFirstSibling();

    // A panel that does not catch the pointer, or a group that lets it through, passes the press on.
    panel->SetRaycastTarget(false);
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 2);
    panel->SetRaycastTarget(true);
    window->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 3);
    window->SetActive(false);
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 4);
}

TEST(Button, CanvasSortingOrderDecidesWhichCanvasIsInFront) {
    Harness h;
    // The popup canvas is made first but sorts above the game canvas.
    Canvas* popup = MakeCanvas("popup", 10);
    MakeImage("blocker", &popup->transform(), {}, {400, 400});
    ButtonScene s;
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 0);
    popup->SetSortingOrder(-1);
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 1);
    // Away from the UI, nothing is hit.
    h.PointerMove({10, 10});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST(Button, ListenerThatThrowsIsLoggedAndTheOthersStillRun) {
    Harness h;
    ButtonScene s;
    s.button->onClick.AddListener([] { throw std::runtime_error("bad listener"); });
    int after = 0;
    s.button->onClick.AddListener([&] { ++after; });
    h.Click(kCentre);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "bad listener"));
}

TEST(Toggle, SetFromCodeNotifiesListenersButTheWithoutNotifyFormDoesNot) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    Image* bg = MakeImage("toggle", &canvas->transform(), {}, {100, 100});
    auto* t = bg->sceneObject().AddComponent<Toggle>();
    Image* check = MakeImage("check", &bg->transform(), {}, {80, 80});
    t->graphic = check;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    EXPECT_TRUE(t->isOn());
    t->SetIsOn(false);
    t->SetIsOn(false);  // no change, no call
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_EQ(check->fadeAlpha(), 0);

    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(check->fadeAlpha(), 1);
    EXPECT_EQ(seen.size(), 1u);

    h.Click(kCentre);  // a click flips it and notifies
    EXPECT_FALSE(t->isOn());
    h.Click(kCentre);
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true}));
}

namespace {

struct SliderScene {
    Canvas* canvas = MakeCanvas();
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    std::vector<float> values;
    // A 400 x 40 slider at the centre: screen x 340..740.
    SliderScene() {
        RectTransform* root = MakeRect("slider", &canvas->transform(), {}, {400, 40});
        root->sceneObject().AddComponent<Image>();  // the track catches presses anywhere on it
        slider = root->sceneObject().AddComponent<Slider>();
        RectTransform* fillArea = &RequireRect(*CreateUiObject("fillArea", &root->transform()));
        fillArea->Stretch();
        fill = &RequireRect(*CreateUiObject("fill", &fillArea->transform()));
        fill->SetSizeDelta({0, 0});
        fill->sceneObject().AddComponent<Image>();
        RectTransform* handleArea = &RequireRect(*CreateUiObject("handleArea", &root->transform()));
        handleArea->Stretch();
        handle = MakeRect("handle", &handleArea->transform(), {}, {20, 0});
        handle->sceneObject().AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->targetGraphic = handle->GetComponent<Image>();
        slider->SetValue(0.25f);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
};

}  // namespace

TEST(Slider, DraggingSetsTheValueAndMovesFillAndHandle) {
    Harness h;
    SliderScene s;
    EXPECT_EQ(s.fill->anchorMax().x, 0.25f);
    ExpectRect(s.handle->GetWorldRect(), {340 + 100 - 10, 940, 20, 40});

    h.Drag({440, 960}, {640, 960});
    EXPECT_NEAR(s.slider->value(), 0.75f, 1e-4f);
    ASSERT_FALSE(s.values.empty());
    EXPECT_NEAR(s.values.back(), 0.75f, 1e-4f);
    EXPECT_NEAR(s.fill->anchorMax().x, 0.75f, 1e-4f);
    ExpectRect(s.fill->GetWorldRect(), {340, 940, 300, 40});
    ExpectRect(s.handle->GetWorldRect(), {640 - 10, 940, 20, 40});

    // Past the end it stops at the maximum; a small drag moves it at once.
    h.Drag({640, 960}, {900, 970});
    EXPECT_EQ(s.slider->value(), 1.0f);
    h.Drag({740, 960}, {736, 960}, 1);
    EXPECT_NEAR(s.slider->value(), 0.99f, 1e-4f);

    // Whole numbers over a range, right to left.
    s.slider->SetDirection(SliderDirection::RightToLeft);
    s.slider->SetMaxValue(10);
    s.slider->SetWholeNumbers(true);
    h.Click({340 + 400 * 0.32f, 960});  // 32% from the left is 68% from the right
    EXPECT_EQ(s.slider->value(), 7.0f);
    s.slider->SetValueWithoutNotify(2);
    EXPECT_NE(s.values.back(), 2.0f);
    EXPECT_NEAR(s.fill->anchorMin().x, 0.8f, 1e-4f);
}

namespace {

struct InputScene {
    Canvas* canvas = MakeCanvas();
    InputField* field;
    Text* shown;
    Text* placeholder;
    std::vector<std::string> changes, ends;
    // A 400 x 80 field at the centre with its text and placeholder children.
    InputScene() {
        Image* bg = MakeImage("field", &canvas->transform(), {}, {400, 80});
        field = bg->sceneObject().AddComponent<InputField>();
        shown = RequireRect(*CreateUiObject("text", &bg->transform())).sceneObject().AddComponent<Text>();
        placeholder =
            RequireRect(*CreateUiObject("hint", &bg->transform())).sceneObject().AddComponent<Text>("name");
        field->textComponent = shown;
        field->placeholder = placeholder;
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    // The harness outlives the scene, and tearing it down may still end the edit.
    ~InputScene() {
        field->onValueChanged.RemoveAllListeners();
        field->onEndEdit.RemoveAllListeners();
    }
};

}  // namespace

TEST(InputField, TakesTypedTextAndBackspaceOnlyWhileFocused) {
    Harness h;
    InputScene s;
    h.TypeText("x");
    h.PressKey(Key::Backspace);
    EXPECT_EQ(s.field->text(), "");
    EXPECT_FALSE(s.field->isFocused());

    h.Click(kCentre);
    ASSERT_TRUE(s.field->isFocused());
    h.TypeText("ab");
    h.TypeText("\xD8\xB3\xD9\x84");  // two Persian letters, two bytes each
    EXPECT_EQ(s.field->text(), "ab\xD8\xB3\xD9\x84");
    EXPECT_EQ(s.shown->text(), s.field->text());
    EXPECT_FALSE(s.placeholder->enabled());
    h.PressKey(Key::Backspace);  // removes one whole letter
    h.Step();
    EXPECT_EQ(s.field->text(), "ab\xD8\xB3");
    EXPECT_EQ(s.changes, (std::vector<std::string>{"ab", "ab\xD8\xB3\xD9\x84", "ab\xD8\xB3"}));

    // Pressing elsewhere ends the edit once; typing then goes nowhere.
    h.Click({100, 100});
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ends, (std::vector<std::string>{"ab\xD8\xB3"}));
    h.TypeText("zz");
    h.PressKey(Key::Backspace);
    h.Step();
    EXPECT_EQ(s.field->text(), "ab\xD8\xB3");

    // Focused again, Return ends the edit.
    h.Click(kCentre);
    h.PressKey(Key::Return);
    EXPECT_FALSE(s.field->isFocused());
    EXPECT_EQ(s.ends.size(), 2u);
}

TEST(InputField, CharacterLimitCountsUtf16UnitsAndTextIsCleaned) {
    Harness h;
    InputScene s;
    s.field->SetCharacterLimit(4);
    // Control characters dropped, invalid bytes replaced, cut at 4 units without halving
    // the emoji (a surrogate pair).
    s.field->SetText(
        "a\tb\x01"
        "c\xF0\x9F\x98\x80");
    EXPECT_EQ(s.field->text(), "abc");
    s.field->SetText("ab\xFF");
    EXPECT_EQ(s.field->text(), "ab\xEF\xBF\xBD");
    h.Click(kCentre);
    h.TypeText("\xD8\xB3\xD9\x84\xD9\x85");
    EXPECT_EQ(s.field->text(), "ab\xEF\xBF\xBD\xD8\xB3");
    s.field->SetTextWithoutNotify("");
    EXPECT_TRUE(s.placeholder->enabled());
    EXPECT_EQ(s.changes.back(), "ab\xEF\xBF\xBD\xD8\xB3");
}

namespace {

// Records the pointer events it receives, from a child's graphic.
struct Recorder : Behaviour,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
    std::vector<std::string> events;
    Vector2 dragged{};
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        if (events.back() != "drag") events.push_back("drag");
        dragged += e.delta;
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

}  // namespace

TEST(EventSystem, HandlersOnAParentGetPressDragAndReleaseWithDeltas) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* card = MakeRect("card", &canvas->transform(), {}, {300, 300});
    auto* rec = card->sceneObject().AddComponent<Recorder>();
    MakeImage("face", &card->transform(), {}, {300, 300});  // the card itself has no graphic

    h.Drag(kCentre, kCentre + Vector2{60, -30}, 6);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "begin", "drag", "up", "click", "end"}));
    EXPECT_NEAR(rec->dragged.x, 60, 1e-3f);
    EXPECT_NEAR(rec->dragged.y, -30, 1e-3f);
    EXPECT_EQ(EventSystem::current()->pressedObject(), nullptr);

    // A short wobble below the drag threshold is just a click.
    rec->events.clear();
    h.Drag(kCentre, kCentre + Vector2{4, 3}, 2);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"down", "up", "click"}));

    // A disabled handler receives nothing.
    rec->events.clear();
    rec->SetEnabled(false);
    h.Click(kCentre);
    EXPECT_TRUE(rec->events.empty());
}
