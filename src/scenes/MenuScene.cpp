// The menu scene's assembly: cameras, the home page with its buttons, the windows and the
// fade; the map and the props come from their own files.
#include "scenes/MenuScene.h"

#include "board/GameCamera.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/ChapterWindow.h"
#include "menus/CireditsWindow.h"
#include "menus/DialogueWindow.h"
#include "menus/FadeSystem.h"
#include "menus/LeaderboardWindow.h"
#include "menus/MainMenuManager.h"
#include "menus/MainPage.h"
#include "menus/Map.h"
#include "menus/MapPage.h"
#include "menus/MenuStyle.h"
#include "menus/MianMenu.h"
#include "menus/SaveFailureNotice.h"
#include "menus/SettingWindow.h"
#include "presentation/AudioButtons.h"
#include "progress/PlayOrder.h"
#include "progress/ResourcesManager.h"
#include "progress/SessionData.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;
using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::SceneObject;
using engine::Vector2;
using namespace menus;

namespace {

// Props are placed in world units and buttons in canvas units, so changing this size alone moves
// the two out of line with each other.
constexpr float kHomeCameraSize = 9.6f;  // 1 world unit = 100 units of the reference canvas

// Returns the button it was given, so a call can wrap the maker (IconButton, HomeIcon) and still
// be assigned to a field of MenuScene. The handler outlives the builder that passes it in, so
// handlers here capture an engine::Ref by value, or nothing, and never a reference to the
// MenuScene being filled.
template <class F>
ui::Button* Wire(ui::Button* b, F f) {
    b->sceneObject().AddComponent<UIClickSound>();
    b->onClick.AddListener(std::move(f));
    return b;
}

// A round icon button with a small caption under it.
ui::Button* HomeIcon(const char* name, engine::Transform* parent, const char* face, const char* icon,
                     const std::string& text, Vector2 pos) {
    ui::Button* b = IconButton(name, parent, face, icon, 150, pos);
    ui::Text* t = Label("Caption", &b->transform(), text, 34, {220, 56}, {0, -112}, Palette::White);
    t->SetRaycastTarget(false);
    return b;
}

// A pulsing scale: the video button's "a video is ready" indicator and the hint hand.
engine::AnimationClip Pulse(const char* name, float amount, engine::WrapMode wrap) {
    engine::AnimationClip c(name, 0, wrap);
    // Two beats in one unit of time: with amount 0.12 the scale goes 1, 1.12, 1, 1.12, 1. Zero
    // slopes at each key ease every turn, and equal first and last values let the clip loop
    // without a jump or, played once, end at normal size.
    AnimationCurve s(
        {{0, 1, 0, 0}, {0.25f, 1 + amount, 0, 0}, {0.5f, 1, 0, 0}, {0.75f, 1 + amount, 0, 0}, {1, 1, 0, 0}});
    // One curve drives both axes, which keeps the picture's proportions while it pulses.
    c.Track(AnimatedProperty::ScaleX, s).Track(AnimatedProperty::ScaleY, s);
    return c;
}

// Needs s.windowCanvas already set: the bar's own parts go under `c`, while the windows its
// buttons open go under the window canvas.
void BuildTopBar(MenuScene& s, engine::Transform* c) {
    SceneObject* coins = Box("Coins", c, {300, 104}, {-340, 840});
    auto* pill = coins->AddComponent<ui::Image>(Art::Panel);
    // Slicing stretches the middle of the panel and spares its corners, so the pill can be wider
    // than it is high without distorted ends.
    pill->SetType(ui::ImageType::Sliced);
    pill->SetSliceBorder({64, 64, 64, 64});
    pill->SetPixelsPerUnitMultiplier(1.4f);
    Box("Icon", &coins->transform(), {76, 76}, {-96, 0})->AddComponent<ui::Image>(Art::Coin);
    // Shows zero until the count is written; the label is handed to ResourcesManager for that.
    ui::Text* coinText = Label("CoinText", &coins->transform(), Strings::Number(0), 48, {180, 80}, {34, 0});
    engine::CreateObject("ResourcesManager")->AddComponent<ResourcesManager>()->coinText = coinText;

    SettingWindow* settings = SettingWindow::Build(s.windowCanvas);
    // The click handler holds a Ref and tests it, so a click does nothing once the window is gone.
    // The other handlers follow the same pattern.
    engine::Ref<SettingWindow> st = settings;
    Wire(IconButton("SettingsButton", c, Art::ButtonGreen, "art/icon_settings.svg", 120, {420, 840}), [st] {
        if (st) st->Show();
    });
    CireditsWindow* credits = CireditsWindow::Build(s.windowCanvas);
    engine::Ref<CireditsWindow> cr = credits;
    Wire(IconButton("CreditsButton", c, Art::ButtonGreen, "art/icon_info.svg", 120, {270, 840}), [cr] {
        if (cr) cr->Show();
    });
}

// Reads s.mainPage, s.manager, s.menu and s.windowCanvas without null checks, so all four must be
// set first. It stores the buttons in `s` for later builders. The hooks behind shop, gift and
// invite can be filled afterwards, because the handlers call the page only on a click.
void BuildHomeButtons(MenuScene& s, engine::Transform* c) {
    engine::Ref<MainPage> page = s.mainPage;
    // The big play button goes straight on at the player's level; its caption says which.
    ui::Button* play =
        PillButton("PlayButton", c, Art::ButtonGreen, Strings::Get("home.play"), {640, 210}, {0, 190});
    // The caption may be null, and then the button keeps its default lettering. Size and resize
    // limit rise together so the limit does not hold the text below 84.
    if (ui::Text* t = Caption(play)) {
        t->SetFontSize(84);
        t->SetResizeTextMaxSize(84);
    }
    Wire(play, [page] {
        if (page) page->Play();
    });
    // Null or empty level data has no level to continue at, so the label is left out and
    // s.playLevelText stays null; code that uses it has to allow for that.
    if (s.data && !s.data->chapters.empty()) {
        const LevelRef at = LevelToContinue(*s.data);
        const int number = LevelNumber(*s.data, at.chapter, at.level);
        ui::Text* which = Label("Level", &play->transform(), Strings::Format("home.playLevel", {number}), 46,
                                {560, 64}, {0, -144}, Palette::Navy);
        which->SetRaycastTarget(false);
        s.playLevelText = which;
    }
    // This button and the chapters button mirror each other at x 215 and -215; at 400 wide they
    // leave a gap of 30 between them.
    ui::Button* map =
        PillButton("MapButton", c, Art::ButtonRed, Strings::Get("home.map"), {400, 140}, {215, -90});
    Wire(map, [page] {
        if (page) page->GoToMap();
    });
    ui::Button* chapters = PillButton("ChaptersButton", c, Art::ButtonRed, Strings::Get("home.chapters"),
                                      {400, 140}, {-215, -90});
    Wire(chapters, [page] {
        if (page) page->OpenChapters();
    });
    // Quitting: the desktop has no home key (Ctrl+Q does the same anywhere).
    s.quitButton = Wire(IconButton("QuitButton", c, Art::ButtonRed, Art::Close, 120, {120, 840}), [page] {
        if (page) page->Quit();
    });

    // The row of round buttons along the bottom, right to left as a Persian page reads.
    const float y = -800, step = 196;
    // With a step of 196 the centres fall at 392, 196, 0, -196 and -392. The buttons are 150 wide,
    // which leaves 46 between neighbours; a larger button size needs a larger step.
    s.shopButton = Wire(HomeIcon("ShopButton", c, Art::ButtonRed, "art/icon_shop.svg",
                                 Strings::Get("home.shop"), {2 * step, y}),
                        [page] {
                            if (page) page->OpenShop();
                        });
    s.dailyPrizeButton = Wire(HomeIcon("DailyPrizeButton", c, Art::ButtonGreen, "art/icon_gift.svg",
                                       Strings::Get("home.dailyGift"), {step, y}),
                              [page] {
                                  if (page) page->OpenDailyPrize();
                              });
    // Unlike its neighbours, this button goes to the manager and not to the page, and it looks the
    // instance up at click time, so a missing manager makes the click do nothing.
    s.videoButton = Wire(
        HomeIcon("VideoButton", c, Art::ButtonRed, "art/icon_video.svg", Strings::Get("home.video"), {0, y}),
        [] {
            if (MainMenuManager::instance) MainMenuManager::instance->ShowAd();
        });
    s.inviteButton = Wire(HomeIcon("InviteButton", c, Art::ButtonGreen, "art/icon_invite.svg",
                                   Strings::Get("home.invite"), {-step, y}),
                          [page] {
                              if (page) page->OpenInvite();
                          });
    s.leaderboardButton = Wire(HomeIcon("LeaderboardButton", c, Art::ButtonRed, "art/icon_trophy.svg",
                                        Strings::Get("home.leaderboard"), {-2 * step, y}),
                               [page] {
                                   if (page) page->OpenLeaderboard();
                               });

    // The video button's "ready" indicator (played by MainMenuManager::testMethod).
    SceneObject* tv = &s.videoButton->sceneObject();
    auto* tvAnim = tv->AddComponent<engine::Animation>();
    // Automatic play is off so the button does not pulse when the scene opens, before a video is
    // known to be ready.
    tvAnim->playAutomatically = false;
    tvAnim->AddClip(Pulse("Ready", 0.12f, engine::WrapMode::Once));
    tvAnim->SetDefaultClip("Ready");
    s.manager->tv = tv;

    // The hint hand pointing at the leaderboard button.
    SceneObject* hand = Box("LeaderBoardHand", &s.leaderboardButton->transform(), {110, 110}, {60, 70});
    auto* handImg = hand->AddComponent<ui::Image>("art/hand.svg");
    // The hand overlaps the button it points at, so it must not catch the clicks meant for that
    // button.
    handImg->SetRaycastTarget(false);
    handImg->SetPreserveAspect(true);
    auto* handAnim = hand->AddComponent<engine::Animation>();
    handAnim->AddClip(Pulse("Point", 0.15f, engine::WrapMode::Loop));
    handAnim->SetDefaultClip("Point");
    // Starts hidden; MianMenu receives the object below and can show it.
    hand->SetActive(false);
    s.menu->leaderBoardHand = hand;

    LeaderboardWindow* board = LeaderboardWindow::Build(s.windowCanvas);
    engine::Ref<LeaderboardWindow> lb = board;
    // Fills the page's leaderboard hook here, where the window is built; the other three hooks are
    // set by BuildMenuShopWindows.
    s.mainPage->openLeaderboard = [lb] {
        if (lb) lb->Show();
    };
}

}  // namespace

// The order of steps matters: the manager, both canvases, the page and the menu come first because
// the button builders write into them. `data` is shared between the page, the menu and the chapter
// window. The returned struct holds plain pointers, which do not keep the scene's objects alive.
MenuScene BuildMenuScene(std::shared_ptr<SessionData> data) {
    engine::World& world = engine::Engine::Get().world();
    // Stays open until the function returns, so the objects below are created and linked to each
    // other within one scope.
    engine::World::BuildScope scope(world);
    MenuScene s;
    s.data = data;

    SceneObject* camObj = world.Create("MenuCamera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = kHomeCameraSize;
    cam->backgroundColor = {0.53f, 0.81f, 0.89f, 1};
    s.homeCamera = camObj;

    s.manager = world.Create("MainMenuManager")->AddComponent<MainMenuManager>();

    ui::Canvas* home = MakeCanvas("MainPage", 0);
    s.homeCanvas = &home->transform();
    s.mainPage = home->sceneObject().AddComponent<MainPage>();
    s.mainPage->sessionData = data;
    // Order 10 against the home page's 0 puts windows and dialogs above the page.
    ui::Canvas* windows = MakeCanvas("WindowCanvas", 10);
    s.windowCanvas = &windows->transform();
    // Wider windows show the menu as the same centred portrait column as a level, so the logo
    // and the button rows stay on screen; the sky's colour fills the sides.
    home->SetMaxAspect(GameCamera::kPlayColumnAspect);
    windows->SetMaxAspect(GameCamera::kPlayColumnAspect);

    // Made before the buttons, since BuildHomeButtons hands it the hint hand.
    s.menu = world.Create("MainMenu")->AddComponent<MianMenu>();
    s.menu->sessionData = data;
    s.menu->mainPage = s.mainPage;

    auto* logo = Box("Logo", s.homeCanvas, {820, 400}, {0, 520})->AddComponent<ui::Image>("art/logo.svg");
    logo->SetPreserveAspect(true);
    logo->SetRaycastTarget(false);

    BuildTopBar(s, s.homeCanvas);
    BuildHomeButtons(s, s.homeCanvas);
    BuildHomeProps(s);

    // One window serves both the page and the menu, so both must be given this same pointer.
    s.chapterWindow = BuildChapterWindow(s.windowCanvas, data);
    s.mainPage->chapterWindow = s.chapterWindow;
    s.menu->chapterWindow = s.chapterWindow;

    // Fills s.map and s.mapPage, which are null until this call; copying them to the page any
    // earlier would pass on nulls.
    BuildMenuMap(s);
    s.mainPage->map = s.map;
    s.mainPage->mapPage = s.mapPage;

    // Needs both s.windowCanvas and s.mainPage, as it builds under the first and sets hooks on the
    // second.
    BuildMenuShopWindows(s);

    DialogueWindow::MakeDialoguePrefab()->Instantiate(s.windowCanvas);
    s.windowCanvas->sceneObject().AddComponent<SaveFailureNotice>();
    FadeSystem::Build();
    return s;
}

}  // namespace harfriz
