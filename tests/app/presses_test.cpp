// --press: a button is pressed only once its window has started, and not after the game quit.
#include "Presses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Behaviour.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"

using namespace harfriz;

namespace {

// A window that sets up its view in Start, shown by a routine partway through a frame.
struct Box : engine::Behaviour {
    bool setUp = false;
    void Start() override { setUp = true; }
};
// Activates its target in LateUpdate of frame 40, after that frame's updates. The window is then
// visible while its Start is still to come, which is the gap the first test aims at.
struct ShowAt : engine::Behaviour {
    engine::SceneObject* target = nullptr;
    int frame = 0, at = 40;
    void LateUpdate() override {
        if (++frame == at && target) target->SetActive(true);
    }
};
struct QuitAt : engine::Behaviour {
    int frame = 0, at = 10;
    void Update() override {
        if (++frame == at) engine::Engine::Get().Quit(0);
    }
};

struct Window {
    Box* box;
    engine::ui::Button* button;
};

// Neither CreateObject call names a world, so the tests build their Harness first. Deactivating
// the window also hides the button, which stays active itself.
Window MakeWindow(bool active) {
    engine::SceneObject* w = engine::CreateObject("GiftWindow");
    auto* box = w->AddComponent<Box>();
    engine::SceneObject* b = engine::CreateObject("GiftButton", &w->transform());
    auto* button = b->AddComponent<engine::ui::Button>();
    w->SetActive(active);
    return {box, button};
}

}  // namespace

TEST(Presses, AButtonWaitsForItsWindowToStart) {
    engine::Harness h;
    Window w = MakeWindow(false);
    auto* shower = engine::CreateObject("Shower")->AddComponent<ShowAt>();
    shower->target = &w.box->sceneObject();
    bool pressedBeforeSetUp = false;
    int presses = 0;
    Box* box = w.box;
    w.button->onClick.AddListener([&, box] {
        ++presses;
        // Once true the flag stays true, so a later press in good order can't hide an early one.
        pressedBeforeSetUp = pressedBeforeSetUp || !box->setUp;
    });
    EXPECT_FALSE(app::OnScreen(w.button->sceneObject()));
    const auto left = app::PressInTurn(h.engine(), {"GiftButton"}, 120);
    EXPECT_TRUE(left.empty());
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(pressedBeforeSetUp) << "shown at the end of a frame, its Start had not run";
}

TEST(Presses, NoPressOnceTheGameHasQuit) {
    engine::Harness h;
    Window w = MakeWindow(true);
    engine::CreateObject("Quitter")->AddComponent<QuitAt>();
    int presses = 0;
    w.button->onClick.AddListener([&] { ++presses; });
    // The window is on screen from the start, yet the quit at frame 10 comes before the first
    // press. Both names therefore come back unpressed, in the order given, including "Other",
    // which no object here carries.
    const auto left = app::PressInTurn(h.engine(), {"GiftButton", "Other"}, 120);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(left, (std::vector<std::string>{"GiftButton", "Other"}));
    EXPECT_TRUE(h.engine().quitRequested());
}
