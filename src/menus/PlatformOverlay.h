// What the desktop's stand-in services put on screen, over everything else: the simulated
// ad network's full-screen ad (what it pays, a countdown and a close button; a rewarded video
// pays only once its countdown has run out) and its banner strip at the top, and the game portal's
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
    // Canvas units of the banner strip at the top of the screen (on the overlay's canvas).
    static constexpr float kBannerHeight = 80;

    engine::Ref<engine::SceneObject> adScreen, banner, loginScreen;
    engine::Ref<engine::ui::Text> adTitle, adPays, adCountdown;
    engine::Ref<engine::ui::Button> adClose, loginButton, loginCancel;

    void Update() override;
};

// Reserves the banner's room in a scene that shows it: while the banner is up at the top,
// every root canvas of the scene but the overlay's leaves its strip free (Canvas top inset)
// and every camera's view stops under it, so the scene is laid out in the rest of the screen
// as it would be on a screen that much shorter, and nothing is covered. The scene's cameras
// are expected to fill the screen otherwise.
class BannerRoom : public engine::Behaviour {
  public:
    // The banner's height on screen, in pixels, while it shows at the top (0 otherwise).
    static float BannerPixels();

    void Update() override;

  private:
    void Apply(float pixels);
};

// Finds the overlay object or builds it and keeps it across scene loads.
PlatformOverlay& EnsurePlatformOverlay();

}  // namespace harfriz::menus
