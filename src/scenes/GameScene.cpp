// The "Game" scene: the board as scenes/BoardAssembly.h builds it, with the backdrop layers,
// the heads-up display and wallet, the extra-words button, the tutorial and the end page
// around it. Its look and screen plan are in scenes/GameLook.h.
#include "scenes/GameScene.h"

#include "board/CurrentWordShower.h"
#include "board/ExtraWordsWindow.h"
#include "board/GameCamera.h"
#include "board/LevelEndPage.h"
#include "board/WordMaker.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "menus/PlatformOverlay.h"
#include "menus/ZandarWindow.h"
#include "online/ZANDAR.h"
#include "presentation/AudioButtons.h"
#include "progress/ResourcesManager.h"
#include "scenes/BoardAssembly.h"
#include "scenes/CameraFit.h"
#include "scenes/ExtraWordsTemplates.h"
#include "scenes/GameData.h"
#include "scenes/GameHud.h"
#include "scenes/GameLook.h"
#include "scenes/OnlineServices.h"
#include "scenes/SceneList.h"
#include "scenes/TutorialTemplates.h"
#include "text/Strings.h"

namespace harfriz {

using engine::SceneObject;

namespace {

constexpr const char* kDefaultBackdrop = "art/bg_chapter1.svg";
// The coin counter's icon in canvas units from the centre of a 1080 x 1920 canvas: where
// the coins of the extra-words bonus fly to.
constexpr engine::Vector2 kCoinIconOnCanvas{-358, 867};

engine::SpriteRenderer* Backdrop(engine::World& world, const char* name, const std::string& art, int order,
                                 engine::Camera* cam) {
    SceneObject* o = world.Create(name);
    o->transform().SetPosition({0, 0, 1});
    auto* s = o->AddComponent<engine::SpriteRenderer>(art);
    s->sortingOrder = order;
    o->AddComponent<CameraBackdrop>()->cam = cam;
    return s;
}

// The game portal's window over the end page, opened by a button under the page's panel:
// the bridge's buttons are where a player finishing a level meets the portal.
void AttachPortalWindow(ZANDAR& bridge, SceneObject& finishPage) {
    engine::Transform* canvas = finishPage.transform().parent();
    ZandarWindow* window = ZandarWindow::Build(canvas, bridge);
    engine::ui::Button* open =
        menus::PillButton("PortalButton", &finishPage.transform(), menus::Art::ButtonGreen,
                          Strings::Get("portal.name"), {420, 130}, {0, -700});
    open->sceneObject().AddComponent<UIClickSound>();
    engine::Ref<ZandarWindow> w = window;
    open->onClick.AddListener([w] {
        if (w) w->Show();
    });
}

// What covers the board while the game is paused: an opaque sheet under the heads-up
// display (which stays readable behind the pause dialog) and over the board, the current
// word and the answer list, out to the window's edges.
SceneObject* BuildPausePlate() {
    engine::ui::Canvas* canvas = menus::MakeCanvas("PauseCanvas", look::Order::PauseCanvas);
    canvas->SetMaxAspect(GameCamera::kPlayColumnAspect);
    engine::ui::Image* plate = menus::Dimmer(&canvas->transform());
    plate->sceneObject().SetName("PausePlate");
    plate->SetColor(look::Colors::PausePlate);
    SceneObject* root = &canvas->sceneObject();
    root->SetActive(false);
    return root;
}

}  // namespace
GameScene BuildGameScene(std::shared_ptr<SessionData> data) {
    engine::World& world = engine::Engine::Get().world();
    engine::World::BuildScope scope(world);
    GameScene scene;

    BoardOptions options;
    options.datas = std::move(data);
    options.yeFrom = "\u064A";  // Arabic ye, as some keyboards type it
    options.yeTo = "\u06CC";    // Persian ye, as the dictionary writes it
    engine::SpriteRenderer* bg = nullptr;
    engine::SpriteRenderer* blur = nullptr;
    engine::VideoPlayer* video = nullptr;
    GameHud hud;
    BoardParts board = BuildBoardParts(options, [&](BoardParts& parts, BoardOptions& opts) {
        // Backdrop: the chapter's picture (WordMaker swaps it in) and, over it, the chapter's
        // blurred layer when it has one (none is drawn otherwise).
        bg = Backdrop(world, "Backdrop", kDefaultBackdrop, look::Order::Backdrop, parts.camera);
        blur = Backdrop(world, "BackdropBlur", "", look::Order::BlurLayer, parts.camera);
        video = world.Create("BackdropVideo")->AddComponent<engine::VideoPlayer>();
        video->targetCamera = parts.camera;

        hud = BuildGameHud();
        SceneObject* walletObj = world.Create("ResourcesManager");
        auto* wallet = walletObj->AddComponent<ResourcesManager>();
        wallet->coinText = hud.coinText;
        wallet->rearrangeCountTxt = hud.rearrange.countText;
        wallet->rearrangeCostTxt = hud.rearrange.costText;
        wallet->lightCountTxt = hud.light.countText;
        wallet->lightCostTxt = hud.light.costText;
        wallet->magCountTxt = hud.magnifier.countText;
        wallet->magCostTxt = hud.magnifier.costText;

        opts.extraWords.coinBase = hud.coinIcon;
        opts.extraWords.coinTarget = kCoinIconOnCanvas;
    });
    WordMaker* maker = board.maker;
    engine::Camera* cam = board.camera;

    maker->bg = bg;
    maker->bgBlur = blur;
    maker->videoPlayer = video;
    maker->timerText = hud.timerText;
    maker->rewardStarsText = hud.rewardStarsText;
    maker->timerSlider = hud.timerSlider;
    for (SceneObject* s : hud.levelStars) maker->levelStars.emplace_back(s);
    maker->levelNo = hud.levelNo;
    maker->levelTitle = hud.levelTitle;
    maker->reArrangeBTN = &hud.rearrange.button->sceneObject();
    maker->magnifierBTN = &hud.magnifier.button->sceneObject();
    maker->lightBTN = &hud.light.button->sceneObject();
    maker->pausePlate = BuildPausePlate();
    maker->RearrangeCostText = hud.rearrange.costText;
    maker->LightCostText = hud.light.costText;
    maker->MagnifierCostText = hud.magnifier.costText;

    // Extra words: the button in the hint row that opens the board's window, and the point
    // in the world the spelled letters fly to (behind the button).
    ExtraWordsButtonParts extraButton =
        BuildExtraWordsButton(hud.hintBar, {GameHud::kExtraWordsButtonX, 0}, 150);
    WireExtraWords(*maker, *board.extraWords, extraButton);
    AddHintShortcuts(hud, *extraButton.button);
    SceneObject* endPos = world.Create("ExtraWordEndPos");
    auto* follow = endPos->AddComponent<UiAnchor>();
    follow->cam = cam;
    follow->target = &engine::ui::RequireRect(extraButton.button->sceneObject());
    maker->extraWordEndPos = endPos;

    // The first level's tutorial: the hand over the board and the one-time panel.
    engine::ui::Canvas* tutorialCanvas = menus::MakeCanvas("TutorialCanvas", look::Order::TutorialCanvas);
    tutorialCanvas->SetMaxAspect(GameCamera::kPlayColumnAspect);
    WireTutorial(*maker, MakeTutorialHand(nullptr), BuildFirstTutorialPanel(&tutorialCanvas->transform()));

    // The end page and the scene's dialogs; the pause button stops the clock behind one.
    LevelEndParts end = AttachLevelEnd(*maker, look::Order::EndPageCanvas);
    engine::Ref<WordMaker> m = maker;
    hud.pauseButton->onClick.AddListener([m] {
        if (m) PauseWithDialog(*m);
    });
    // The hint buttons; the magnifier button uses the magnifier that follows the board.
    hud.magnifier.button->onClick.AddListener([m] {
        if (m) m->MagnifierHelp();
    });
    hud.light.button->onClick.AddListener([m] {
        if (m) m->LightHelp();
    });
    hud.rearrange.button->onClick.AddListener([m] {
        if (m) m->ReArangeRemainWords();
    });

    OnlineServices online = AttachOnlineServices();
    if (online.zandar && end.finishPage) AttachPortalWindow(*online.zandar, *end.finishPage);
    // The banner shows in this scene: the level is laid out in the screen it leaves.
    world.Create("BannerRoom")->AddComponent<menus::BannerRoom>();

    scene.maker = maker;
    scene.camera = cam;
    scene.hud = hud;
    return scene;
}

void BuildGameScene() {
    std::shared_ptr<SessionData> data;
    try {
        data = GameData();
    } catch (const LevelDataError& e) {
        // The scene still builds; the board controller refuses to start without data.
        engine::Log::Error(std::string("Game: ") + e.what());
    }
    BuildGameScene(std::move(data));
}

}  // namespace harfriz
