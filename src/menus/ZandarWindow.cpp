/*
 * Builds the portal window and keeps it in step with the bridge. Build makes the controls, stores
 * them in the bridge's fields and wires their clicks to bridge operations. Captions that depend on
 * the region are remembered in regionTexts, and ShowRegion rewrites and moves them together. After
 * that Update polls the bridge for a new status text or time zone, while Show and CloseButton run
 * the opening and closing through the window's animator.
 */
#include "menus/ZandarWindow.h"

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "online/AdsManager.h"
#include "online/ZANDAR.h"
#include "presentation/AudioButtons.h"
#include "presentation/Farsi.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;
using engine::Vector2;

namespace {

constexpr Vector2 kPortalButton{420, 120};  // the size of the portal's button art

constexpr float kCaptionX = 50;      // the caption's centre beside the button art's icon
constexpr float kHelpLineX = 30;     // the help lines' centre beside the panel's bullets
constexpr float kHelpLineTop = 139;  // the first bullet, from the panel's centre
constexpr float kHelpLineStep = 70;

// A caption over the portal's art; its text and side are set by ShowRegion.
void RegionLabel(ZandarWindow& w, const char* name, engine::Transform* parent, const char* key, int size,
                 Vector2 box, Vector2 pos, engine::Color color,
                 ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
    ui::Text* t = menus::Label(name, parent, Strings::Get(key), size, box, pos, color);
    t->SetAlignment(align);
    // The caption lies over its button, so it must not take the pointer: a click on the words has
    // to reach the button below.
    t->SetRaycastTarget(false);
    // The x is stored as the English side and not changed later, so ShowRegion can work out either
    // side from it however often the region switches.
    w.regionTexts.push_back({t, key, pos.x});
}

// A button showing one of the portal's images (the bridge swaps in its region's at start),
// with its caption.
ui::Button* PortalButton(ZandarWindow& w, const char* name, engine::Transform* parent, const char* englishArt,
                         const char* key, Vector2 pos) {
    engine::SceneObject* o = menus::Box(name, parent, kPortalButton, pos);
    o->AddComponent<ui::Image>(std::string("art/zandar/") + englishArt + ".svg")->SetPreserveAspect(true);
    auto* b = o->AddComponent<ui::Button>();
    b->transition = ui::Transition::Scale;
    o->AddComponent<UIClickSound>();
    RegionLabel(w, "Text", &o->transform(), key, 38, {280, 96}, {kCaptionX, 2}, menus::Palette::White);
    return b;
}

// `b` runs `f` on the bridge while the bridge lives.
void OnClick(ZANDAR& z, ui::Button* b, std::function<void(ZANDAR&)> f) {
    // The listener captures a Ref, not the reference `z`, because the button may still be there
    // when the bridge is gone; a click then does nothing.
    engine::Ref<ZANDAR> bridge = &z;
    b->onClick.AddListener([bridge, f] {
        if (ZANDAR* z = bridge.get()) f(*z);
    });
}

// The result of ShowAds is dropped, so the caller does not learn whether an ad came up; with no
// AdsManager alive the call does nothing.
void ShowVideo(AdType type, const char* reason, int cost) {
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowAds(type, reason, cost);
}

// The help picture (the bridge sets its region's) with its lines and a close control, over
// the window.
engine::SceneObject* BuildHelpPanel(ZandarWindow& w, ZANDAR& z, engine::Transform* root) {
    using namespace menus;
    engine::SceneObject* panel = Box("HelpPanel", root, {800, 700}, {0, 40});
    panel->AddComponent<ui::Image>("art/zandar/panel_help_en.svg")->SetPreserveAspect(true);
    engine::Transform* p = &panel->transform();
    RegionLabel(w, "Title", p, "portal.helpTitle", 56, {600, 100}, {0, 285}, Palette::White);
    const char* lines[] = {"portal.helpLogin", "portal.helpCoin",  "portal.helpScore",
                           "portal.helpRetry", "portal.helpBoard", "portal.helpApp"};
    // The six lines run downward in steps of 70: 139, 69, -1, -71, -141, -211. A seventh would
    // land at -281, still above the panel's lower edge at -350.
    float y = kHelpLineTop;
    for (const char* line : lines) {
        // The start side: right for Persian, mirrored to the left for an English line.
        RegionLabel(w, "Line", p, line, 32, {620, 60}, {kHelpLineX, y}, Palette::Navy,
                    ui::TextAnchor::MiddleRight);
        y -= kHelpLineStep;
    }
    ui::Button* close =
        IconButton("CloseHelp", &panel->transform(), Art::ButtonRed, Art::Close, 96, {-370, 320});
    close->sceneObject().AddComponent<UIClickSound>();
    z.btnCloseHelp = close;
    OnClick(z, close, [](ZANDAR& b) { b.CloseHelp(); });
    panel->SetActive(false);
    return panel;
}

// The offer to install the companion app (only outside Tehran).
engine::SceneObject* BuildInstallPanel(ZANDAR& z, engine::Transform* root) {
    using namespace menus;
    ui::Image* panel = Panel("InstallPanel", root, {820, 520}, {0, 40});
    engine::Transform* p = &panel->transform();
    // This panel's texts are not added to regionTexts, so ShowRegion leaves them alone: they keep
    // the same place in both regions.
    Label("Text", p, Strings::Get("portal.installAsk"), 44, {720, 220}, {0, 100});
    ui::Button* install =
        PillButton("Install", p, Art::ButtonGreen, Strings::Get("portal.install"), {320, 120}, {180, -150});
    ui::Button* close =
        PillButton("Close", p, Art::ButtonRed, Strings::Get("portal.notNow"), {320, 120}, {-180, -150});
    for (ui::Button* b : {install, close}) b->sceneObject().AddComponent<UIClickSound>();
    z.btnInstallZandar = install;
    z.btnCloseInstallPanel = close;
    OnClick(z, install, [](ZANDAR& b) { b.installZandar(); });
    OnClick(z, close, [](ZANDAR& b) { b.closeInstallHelpPanel(); });
    panel->sceneObject().SetActive(false);
    return &panel->sceneObject();
}

}  // namespace

void ZandarWindow::Show() {
    // Kept for CloseButton, which fetches the animator again only if this Ref is empty by then.
    _animator = FetchAnimator();
    BringToFront();
    Open(_animator.get());
}

void ZandarWindow::CloseButton() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

void ZandarWindow::ShowRegion(bool persian) {
    // Recorded so that Update calls this again only when the region differs from the one shown.
    persianShown_ = persian;
    for (RegionText& r : regionTexts) {
        ui::Text* t = r.label.get();
        if (!t) continue;
        t->SetText(Farsi::ToFarsi(Strings::Get(r.key)));
        auto& rect = ui::RequireRect(t->sceneObject());
        // A caption stored at x 50 sits at 50 for the English art and at -50 for the Persian; one
        // stored at 0 stays centred. The height is read back and kept.
        rect.SetAnchoredPosition({persian ? -r.x : r.x, rect.anchoredPosition().y});
    }
}

void ZandarWindow::Update() {
    ZANDAR* z = bridge.get();
    ui::Text* t = status.get();
    // The comparison uses the unshaped text last taken from the bridge, not the label's own text,
    // so shaping runs once per change and not on every update.
    if (z && t && shownStatus_ != z->statusMessage) {
        shownStatus_ = z->statusMessage;
        t->SetText(Farsi::ToFarsi(shownStatus_));
    }
    // With no config loaded the region counts as not Persian. Build has already set persianShown_
    // to false, so the first Update moves the captions only if the time zone is Tehran's.
    const bool persian = ZANDAR::zandarConfig && ZANDAR::zandarConfig->timeZone == "Asia/Tehran";
    if (persianShown_ != persian) ShowRegion(persian);
}

ZandarWindow* ZandarWindow::Build(engine::Transform* parent, ZANDAR& z) {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    WindowShell<ZandarWindow> shell = BuildWindowShell<ZandarWindow>("ZandarWindow", parent, {860, 1260});
    engine::SceneObject* root = shell.root;
    engine::Transform* p = shell.panel;
    auto* w = shell.window;
    w->bridge = &z;

    RegionLabel(*w, "Title", p, "portal.name", 80, {600, 120}, {0, 530}, Palette::Teal);
    // The bridge's status texts, in the player's language.
    w->status = Label("Status", p, "", 40, {760, 80}, {0, 440});

    // Top to bottom as the portal's own panels order them; the login button hides once the
    // player is logged in.
    z.btnLoginApp = PortalButton(*w, "Login", p, "btn_login_en", "portal.login", {0, 300});
    z.btnGetCoin = PortalButton(*w, "GetCoin", p, "btngetcoin_en-min", "portal.getCoin", {0, 150});
    z.btnVisitAd = PortalButton(*w, "VisitAd", p, "btngetmorescore_en-min", "portal.moreScore", {0, 0});
    z.btnRetry = PortalButton(*w, "Retry", p, "savescoreandexit_en-min", "portal.saveScore", {0, -150});
    z.btnHelp = PortalButton(*w, "Help", p, "btn_help_en", "portal.help", {0, -300});
    OnClick(z, z.btnLoginApp.get(), [](ZANDAR& b) { b.LoginGame(); });
    OnClick(z, z.btnGetCoin.get(), [](ZANDAR& b) {
        // The bridge hears of the tap before the video is asked for, since ShowAds may put an ad
        // up at once.
        b.onWatchAdAndGetCoinTapped();
        ShowVideo(AdType::HourlyRewardedVideo, "Hourly", kCoinVideoCost);
    });
    OnClick(z, z.btnVisitAd.get(), [](ZANDAR& b) {
        b.onWatchAdAndSaveScoreTapped();
        // Cost 0 means that no coins are paid. MyKorvelManager compares the reason with its
        // kPortalScoreReason when the video closes and then rewards through the bridge, so the two
        // strings must stay equal.
        ShowVideo(AdType::RewardedVideo, "get_extra_score", 0);
    });
    OnClick(z, z.btnRetry.get(), [](ZANDAR& b) { b.onSaveScoreTapped(); });
    OnClick(z, z.btnHelp.get(), [](ZANDAR& b) { b.OpenHelp(); });

    ui::Button* app =
        PillButton("App", p, Art::ButtonGreen, Strings::Get("portal.app"), {420, 120}, {0, -460});
    app->sceneObject().AddComponent<UIClickSound>();
    // PillButton makes its own caption, so it is added to the list by hand; x 0 keeps it centred
    // in both regions.
    w->regionTexts.push_back({Caption(app), "portal.app", 0});
    OnClick(z, app, [](ZANDAR& b) { b.showInstallPanel(); });

    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-370, 570});
    close->sceneObject().AddComponent<UIClickSound>();
    z.btnClose = close;
    // OnClick guards only the bridge, so the window needs a Ref of its own for the closing step.
    engine::Ref<ZandarWindow> self = w;
    OnClick(z, close, [self](ZANDAR& b) {
        b.onCloseTapped();
        b.CloseHelp();
        b.hideInstallPanel();
        if (self) self->CloseButton();
    });

    z.helpPanel = BuildHelpPanel(*w, z, &root->transform());
    // This has to follow BuildHelpPanel, which adds its title and lines to regionTexts. Run
    // earlier, it would miss them, and they would stay unshaped until the region changed.
    w->ShowRegion(false);
    z.installZandarPanel = BuildInstallPanel(z, &root->transform());
    return w;
}

}  // namespace harfriz
