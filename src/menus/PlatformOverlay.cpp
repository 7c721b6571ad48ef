/*
 * Builds a single overlay canvas with a banner strip, a full-screen ad and a login screen, all
 * hidden at first, and then mirrors service state onto them. Each frame PlatformOverlay::Update
 * reads the ad state and the portal's login flag and sets visibility and texts from them. The
 * buttons only report to the services, so a screen disappears when the next Update sees the
 * changed state. BannerRoom reads the same ad state on its own and shrinks the other canvases and
 * the cameras, using the overlay canvas's scale to turn banner units into pixels.
 */
#include "menus/PlatformOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "online/MyKorvelManager.h"
#include "online/PortalSdkStandIn.h"
#include "presentation/Farsi.h"
#include "text/Strings.h"

namespace harfriz::menus {

namespace ui = engine::ui;
using engine::Vector2;

namespace {

constexpr engine::Color kAdBack{0.06f, 0.07f, 0.09f, 1};
constexpr engine::Color kBannerBack{0.98f, 0.93f, 0.62f, 1};
// BannerRoom is not a PlatformOverlay, so this alias gives it and the builders the one height that
// both the strip and its reserved room must share.
constexpr float kBannerHeight = PlatformOverlay::kBannerHeight;

void BuildAdScreen(PlatformOverlay& o, engine::Transform* root) {
    engine::SceneObject* screen = Fill("AdScreen", root);
    screen->AddComponent<ui::Image>()->SetColor(kAdBack);
    o.adScreen = screen;
    auto* play = Box("Picture", &screen->transform(), {260, 260}, {0, 520})
                     ->AddComponent<ui::Image>("art/icon_video.svg");
    play->SetPreserveAspect(true);
    // The three texts start empty because Update fills them on each frame that a full-screen ad is
    // up.
    o.adTitle = Label("Title", &screen->transform(), "", 72, {900, 120}, {0, 260}, Palette::White);
    o.adPays = Label("Pays", &screen->transform(), "", 48, {900, 140}, {0, 130}, Palette::White);
    o.adCountdown = Label("Countdown", &screen->transform(), "", 56, {900, 100}, {0, -20}, Palette::Gold);
    o.adClose = IconButton("Close", &screen->transform(), Art::ButtonRed, Art::Close, 140, {400, 780});
    // Only the ad service is told; hiding the screen here would be undone by the next Update if
    // the service still reported the ad.
    o.adClose->onClick.AddListener([] { engine::Engine::Get().ads().CloseFullScreen(); });
    screen->SetActive(false);
}

void BuildBanner(PlatformOverlay& o, engine::Transform* root) {
    engine::SceneObject* strip = ui::CreateUiObject("Banner", root);
    auto& r = ui::RequireRect(*strip);
    // The anchors span the parent's top edge, so a width delta of 0 means full width, and the
    // pivot at y = 1 makes the strip hang down from that edge.
    r.SetAnchors({0, 1}, {1, 1});
    r.SetPivot({0.5f, 1});
    r.SetSizeDelta({0, kBannerHeight});
    r.SetAnchoredPosition({0, 0});
    strip->AddComponent<ui::Image>()->SetColor(kBannerBack);
    Label("Text", &strip->transform(), Strings::Get("ads.banner"), 44, {900, kBannerHeight - 10}, {0, 0},
          Palette::Navy);
    o.banner = strip;
    strip->SetActive(false);
}

void BuildLoginScreen(PlatformOverlay& o, engine::Transform* root) {
    engine::SceneObject* screen = Fill("PortalLogin", root);
    Dimmer(&screen->transform());
    ui::Image* panel = Panel("Panel", &screen->transform(), {860, 620});
    Label("Title", &panel->transform(), Strings::Get("portal.name"), 72, {760, 110}, {0, 200}, Palette::Navy);
    Label("Text", &panel->transform(), Strings::Get("portal.loginAsk"), 44, {760, 100}, {0, 70},
          Palette::Navy);
    o.loginButton = PillButton("Login", &panel->transform(), Art::ButtonGreen, Strings::Get("portal.login"),
                               {340, 130}, {-190, -150});
    o.loginCancel = PillButton("Cancel", &panel->transform(), Art::ButtonRed, Strings::Get("button.cancel"),
                               {340, 130}, {190, -150});
    // Either answer goes to the portal, and Update hides the screen once LoginScreenOpen turns
    // false.
    o.loginButton->onClick.AddListener([] { portal::AnswerLogin(true); });
    o.loginCancel->onClick.AddListener([] { portal::AnswerLogin(false); });
    o.loginScreen = screen;
    screen->SetActive(false);
}

// What the ad on screen pays, said from its first moment: a rewarded video pays the promise of
// its request once watched to the end; every closed interstitial pays the last promise.
std::string PaysText(bool rewarded) {
    const int coins = MyKorvelManager::visitAdReasonCost;
    // With nothing promised, a rewarded video still says to watch to the end, while an
    // interstitial shows an empty line.
    if (coins <= 0) return rewarded ? Strings::Get("ads.watchToEnd") : "";
    return rewarded ? Strings::Format("ads.watchForCoins", {coins})
                    : Strings::Format("ads.closeForCoins", {coins});
}

}  // namespace

void PlatformOverlay::Update() {
    const engine::ads::OnScreen s = engine::Engine::Get().ads().onScreen();
    // A full-screen ad takes the strip off even while the service still reports the banner.
    if (banner) banner->SetActive(s.banner && !s.fullScreen);
    if (adScreen) {
        adScreen->SetActive(s.fullScreen);
        if (s.fullScreen) {
            const bool rewarded = s.format == engine::ads::Format::Rewarded;
            // Rounding up keeps a started second visible: 0.2 s left shows 1, and 0 is reached
            // only when the time has run out.
            const int left = static_cast<int>(std::ceil(s.secondsLeft));
            if (adTitle)
                adTitle->SetText(Farsi::ToFarsi(Strings::Get(rewarded ? "ads.videoTitle" : "ads.title")));
            if (adPays) adPays->SetText(Farsi::ToFarsi(PaysText(rewarded)));
            // A rewarded video changes its text on rewardEarned, not on the countdown; an
            // interstitial changes when no whole or started second is left.
            if (adCountdown)
                adCountdown->SetText(
                    Farsi::ToFarsi(rewarded ? (s.rewardEarned ? Strings::Get("ads.rewardEarned")
                                                              : Strings::Format("ads.rewardIn", {left}))
                                            : (left > 0 ? Strings::Format("ads.secondsLeft", {left})
                                                        : Strings::Get("ads.canClose"))));
        }
    }
    // An open login request is hidden during a full-screen ad and comes back afterwards if it is
    // still unanswered.
    if (loginScreen) loginScreen->SetActive(portal::LoginScreenOpen() && !s.fullScreen);
}

// Converts canvas units with the overlay's own scale, since the strip is drawn there: at a scale
// factor of 1.5, 80 units are 120 pixels. Without an overlay the result is 0. A full-screen ad
// does not change it, so the scene keeps its layout while the strip is briefly hidden.
float BannerRoom::BannerPixels() {
    const engine::ads::OnScreen s = engine::Engine::Get().ads().onScreen();
    if (!s.banner || s.bannerPosition != engine::ads::BannerPosition::Top) return 0;
    engine::SceneObject* o = engine::FindObject(PlatformOverlay::kObjectName);
    ui::Canvas* canvas = o ? o->GetComponent<ui::Canvas>() : nullptr;
    return canvas ? kBannerHeight * canvas->scaleFactor() : 0;
}

void BannerRoom::Apply(float pixels) {
    engine::World& world = sceneObject().world();
    // The overlay is skipped because an inset on its own canvas would make it leave room for the
    // strip it draws.
    for (ui::Canvas* c : ui::Canvas::RootCanvases(world))
        if (c->sceneObject().name() != PlatformOverlay::kObjectName) c->SetTopInset(pixels);
    const float h = static_cast<float>(engine::Screen::height());
    // The part of the height left to the cameras: 120 pixels of 1920 give 0.9375. A height of 0
    // would divide by zero, so it counts as a full view.
    const float share = h > 0 ? std::clamp(1 - pixels / h, 0.0f, 1.0f) : 1.0f;
    // The camera list can reach beyond this scene's world, hence the check. The whole rect is
    // overwritten, so another value set on a camera lasts until the next frame at most.
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (&cam->sceneObject().world() == &world) cam->rect = {0, 0, 1, share};
}

// Every frame: canvases may have turned on since, and the screen may have changed size.
void BannerRoom::Update() {
    // Runs with 0 as well, which is what gives the canvases and cameras their full height back
    // when the banner goes.
    Apply(BannerPixels());
}

PlatformOverlay& EnsurePlatformOverlay() {
    // Repeated calls return the same overlay; an object of that name without the component does
    // not count, and a new one is built.
    if (engine::SceneObject* o = engine::FindObject(PlatformOverlay::kObjectName))
        if (auto* overlay = o->GetComponent<PlatformOverlay>()) return *overlay;
    ui::Canvas* canvas = MakeCanvas(PlatformOverlay::kObjectName, PlatformOverlay::kSortingOrder);
    auto* overlay = canvas->sceneObject().AddComponent<PlatformOverlay>();
    BuildBanner(*overlay, &canvas->transform());
    BuildAdScreen(*overlay, &canvas->transform());
    BuildLoginScreen(*overlay, &canvas->transform());
    engine::KeepAcrossLoads(&canvas->sceneObject());
    return *overlay;
}

}  // namespace harfriz::menus
