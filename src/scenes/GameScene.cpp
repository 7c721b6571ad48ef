// The "Game" scene: the board controller with every reference a scene editor would set,
// its templates, the camera that frames the board, the backdrop layers, the answer list
// root, the current word and the heads-up display, laid out for a phone held upright.
//
// Screen plan (fractions of the screen height, bottom up): hint buttons 0-0.12, board
// from 0.15 (GameCamera keeps row 0 there), current word at 0.655, answer list from 0.815
// down, top panel from 0.86 up.
#include "scenes/GameScene.h"

#include "board/CurrentWordShower.h"
#include "board/ExtraWordsWindow.h"
#include "board/LevelEndPage.h"
#include "board/WordMaker.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "board/GameCamera.h"
#include "progress/ResourcesManager.h"
#include "scenes/BoardTemplates.h"
#include "scenes/CameraFit.h"
#include "scenes/ExtraWordsTemplates.h"
#include "scenes/GameData.h"
#include "scenes/GameHud.h"
#include "scenes/GameLook.h"
#include "scenes/SceneList.h"
#include "scenes/TutorialTemplates.h"

namespace harfriz {

using engine::SceneObject;

namespace {

constexpr float kCameraSize = 8.5f;  // GameCamera's smallest size: the first frame already fits
constexpr float kAnswerListHeight = 0.815f;
constexpr engine::Vector2 kCurrentWordAt{0.5f, 0.655f};
constexpr const char* kDefaultBackdrop = "art/bg_chapter1.svg";
// Canvases over the heads-up display (order 0), back to front; the end page and the
// dialogs take 20 and 30.
constexpr int kExtraWordsCanvas = 10;
constexpr int kTutorialCanvas = 15;
constexpr int kEndPageCanvas = 20;
// The coin counter's icon in canvas units from the centre of a 1080 x 1920 canvas: where
// the coins of the extra-words bonus fly to.
constexpr engine::Vector2 kCoinIconOnCanvas{-358, 867};

engine::Camera* MakeCamera(engine::World& world) {
    SceneObject* o = world.Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition({0, 0.7f * kCameraSize, -10});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographicSize = kCameraSize;
    cam->backgroundColor = look::Colors::Sky;
    return cam;
}

engine::SpriteRenderer* Backdrop(engine::World& world, const char* name, const std::string& art, int order,
                                 engine::Camera* cam) {
    SceneObject* o = world.Create(name);
    o->transform().SetPosition({0, 0, 1});
    auto* s = o->AddComponent<engine::SpriteRenderer>(art);
    s->sortingOrder = order;
    o->AddComponent<CameraBackdrop>()->cam = cam;
    return s;
}

std::shared_ptr<const engine::AudioClip> Sound(const char* name) { return engine::AudioClips::Get(name); }

}  // namespace

GameScene BuildGameScene(std::shared_ptr<SessionData> data) {
    engine::World& world = engine::Engine::Get().world();
    engine::World::BuildScope scope(world);
    GameScene scene;

    engine::Camera* cam = MakeCamera(world);
    auto* framing = cam->sceneObject().AddComponent<GameCamera>();
    framing->cam = cam;
    framing->yPosition = kAnswerListHeight;

    // Backdrop: the chapter's picture (WordMaker swaps it in) and, over it, the chapter's
    // blurred layer when it has one (none is drawn otherwise).
    engine::SpriteRenderer* bg = Backdrop(world, "Backdrop", kDefaultBackdrop, look::Order::Backdrop, cam);
    engine::SpriteRenderer* blur = Backdrop(world, "BackdropBlur", "", look::Order::BlurLayer, cam);
    auto* video = world.Create("BackdropVideo")->AddComponent<engine::VideoPlayer>();
    video->targetCamera = cam;

    SceneObject* answers = world.Create("AnswersPackRoot");
    framing->wordPacksRoot = answers;

    SceneObject* wordObj = look::CurrentWordPrefab()->Instantiate(nullptr);
    auto* pin = wordObj->AddComponent<ViewportAnchor>();
    pin->cam = cam;
    pin->viewport = kCurrentWordAt;
    // Letters of the current word keep the size of the board's letters.
    pin->referenceSize = 0;

    GameHud hud = BuildGameHud();

    SceneObject* walletObj = world.Create("ResourcesManager");
    auto* wallet = walletObj->AddComponent<ResourcesManager>();
    wallet->coinText = hud.coinText;
    wallet->rearrangeCountTxt = hud.rearrange.countText;
    wallet->rearrangeCostTxt = hud.rearrange.costText;
    wallet->lightCountTxt = hud.light.countText;
    wallet->lightCostTxt = hud.light.costText;
    wallet->magCountTxt = hud.magnifier.countText;
    wallet->magCostTxt = hud.magnifier.costText;

    SceneObject* makerObj = world.Create("WordMaker");
    auto* maker = makerObj->AddComponent<WordMaker>();
    maker->sampleCell = MakeCellPrefab();
    maker->sampleCellAnimated = look::TilePrefab();
    maker->wordAnswerPackPrefab = look::AnswerRowPrefab();
    maker->extraWordSeperateLetter = look::AnswerSlotPrefab();
    maker->currentWordShower = wordObj->GetComponent<CurrentWordShower>();
    maker->bg = bg;
    maker->bgBlur = blur;
    maker->videoPlayer = video;
    maker->yeFrom = "\u064A";  // Arabic ye, as some keyboards type it
    maker->yeTo = "\u06CC";    // Persian ye, as the dictionary writes it
    maker->timerText = hud.timerText;
    maker->rewardStarsText = hud.rewardStarsText;
    maker->timerSlider = hud.timerSlider;
    for (SceneObject* s : hud.levelStars) maker->levelStars.emplace_back(s);
    maker->answersPackRoot = answers;
    maker->levelNo = hud.levelNo;
    maker->levelTitle = hud.levelTitle;
    maker->datas = std::move(data);
    maker->reArrangeBTN = &hud.rearrange.button->sceneObject();
    maker->magnifierBTN = &hud.magnifier.button->sceneObject();
    maker->lightBTN = &hud.light.button->sceneObject();
    maker->RearrangeCostText = hud.rearrange.costText;
    maker->LightCostText = hud.light.costText;
    maker->MagnifierCostText = hud.magnifier.costText;
    maker->sounds = {Sound("tashvigh1"), Sound("tashvigh2"), Sound("tashvigh3")};
    maker->winSound = Sound("win");
    maker->selectLetterSound = Sound("select");
    maker->currectSound = Sound("correct");
    maker->wrongSound = Sound("wrong");
    maker->magnifierSound = Sound("magnifier");
    maker->reArrangeSound = Sound("rearrange");
    maker->lightSound = Sound("light");
    maker->noPowerUpSound = Sound("noPowerUp");

    // Extra words: the window over the display, its button in the hint row, and the point
    // in the world the spelled letters fly to (behind the button).
    ExtraWordsLook extraLook;
    extraLook.coinBase = hud.coinIcon;
    extraLook.coinTarget = kCoinIconOnCanvas;
    engine::ui::Canvas* extraCanvas = menus::MakeCanvas("ExtraWordsCanvas", kExtraWordsCanvas);
    ExtraWordsWindow* extra = BuildExtraWordsWindow(&extraCanvas->transform(), extraLook);
    ExtraWordsButtonParts extraButton =
        BuildExtraWordsButton(hud.hintBar, {GameHud::kExtraWordsButtonX, 0}, 150);
    WireExtraWords(*maker, *extra, extraButton);
    SceneObject* endPos = world.Create("ExtraWordEndPos");
    auto* follow = endPos->AddComponent<UiAnchor>();
    follow->cam = cam;
    follow->target = &engine::ui::RequireRect(extraButton.button->sceneObject());
    maker->extraWordEndPos = endPos;

    // The first level's tutorial: the hand over the board and the one-time panel.
    engine::ui::Canvas* tutorialCanvas = menus::MakeCanvas("TutorialCanvas", kTutorialCanvas);
    WireTutorial(*maker, MakeTutorialHand(nullptr), BuildFirstTutorialPanel(&tutorialCanvas->transform()));

    // The end page and the scene's dialogs; the pause button stops the clock behind one.
    AttachLevelEnd(*maker, kEndPageCanvas);
    engine::Ref<WordMaker> m = maker;
    hud.pauseButton->onClick.AddListener([m] {
        if (m) PauseWithDialog(*m);
    });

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
