// What the desktop's stand-in services put on screen, over everything else: the simulated
// ad network's full-screen ad (a countdown and a close button; a rewarded video pays only
// once its countdown has run out) and its banner strip at the top, and the game portal's
// login screen. One overlay lives for the whole run (EnsurePlatformOverlay); it only shows
// what the services report and hands the player's taps back to them.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace harfriz::menus {

class PlatformOverlay : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "PlatformOverlay";
    static constexpr int kSortingOrder = 1000;
    // Canvas units of the banner strip at the top of the screen.
    static constexpr float kBannerHeight = 80;

    engine::Ref<engine::SceneObject> adScreen, banner, loginScreen;
    engine::Ref<engine::ui::Text> adTitle, adCountdown;
    engine::Ref<engine::ui::Button> adClose, loginButton, loginCancel;

    void Update() override;
};

// Keeps a top-anchored part of a screen (a heads-up panel) below the banner while the
// banner shows, and in its own place otherwise.
class BannerClearance : public engine::Behaviour {
public:
    void Start() override;
    void LateUpdate() override;

private:
    float baseY_ = 0;
};

// Finds the overlay object or builds it and keeps it across scene loads.
PlatformOverlay& EnsurePlatformOverlay();

}  // namespace harfriz::menus
