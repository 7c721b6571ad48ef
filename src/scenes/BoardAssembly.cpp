/*
 * Creates the board's scene objects and connects them to one WordMaker, the controller. Order
 * matters: camera, answer root and current word come first, then the caller's hook, then the
 * controller and the extra-words window, since later steps take pointers made by earlier ones.
 * Created objects are collected in BoardParts, where pieces switched off by the options stay null.
 * Templates, level data and sounds are assigned to the controller last, before the function
 * returns.
 */
#include "scenes/BoardAssembly.h"

#include "board/BoardKeys.h"
#include "board/CurrentWordShower.h"
#include "board/ExtraWordsWindow.h"
#include "board/GameCamera.h"
#include "board/WordMaker.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "menus/MenuStyle.h"
#include "scenes/CameraFit.h"
#include "scenes/GameLook.h"

namespace harfriz {

using engine::SceneObject;

namespace {

std::shared_ptr<const engine::AudioClip> Sound(const char* name) {
    return engine::AudioClips::Get(name);
}

// Sets the framing values known at this point. The answer root does not exist yet, so
// BuildBoardParts adds it and the ceiling to the GameCamera later.
engine::Camera* MakeCamera(engine::World& world) {
    SceneObject* o = world.Create("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition({0, 0.7f * look::Layout::CameraSize, -10});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->orthographicSize = look::Layout::CameraSize;
    cam->backgroundColor = look::Colors::Sky;
    auto* framing = o->AddComponent<GameCamera>();
    framing->cam = cam;
    framing->yPosition = look::Layout::AnswerListHeight;
    return cam;
}

}  // namespace

// Takes the options by value because the hook may edit them; the caller's own copy stays
// unchanged.
BoardParts BuildBoardParts(BoardOptions options, const BeforeController& before) {
    engine::World& world = engine::Engine::Get().world();
    engine::World::BuildScope scope(world);
    BoardParts parts;

    if (options.camera) parts.camera = MakeCamera(world);

    if (options.answerList) {
        parts.answersRoot = world.Create("AnswersPackRoot");
        // With an answer list but no camera of ours, the framing is skipped and the word's anchor
        // below gets a null cam.
        if (parts.camera) {
            auto* framing = parts.camera->sceneObject().GetComponent<GameCamera>();
            framing->wordPacksRoot = parts.answersRoot;
            // The board's tallest column stays under the current word.
            framing->ceilingY = look::Layout::CurrentWordAt.y;
            framing->ceilingDepth = look::Layout::BoardCeilingDepth;
        }

        SceneObject* wordObj = look::CurrentWordPrefab()->Instantiate(nullptr);
        auto* pin = wordObj->AddComponent<ViewportAnchor>();
        pin->cam = parts.camera;
        pin->viewport = look::Layout::CurrentWordAt;
        // Letters of the current word keep the size of the board's letters.
        pin->referenceSize = 0;
        parts.currentWord = wordObj->GetComponent<CurrentWordShower>();
    }
    // The maker and extra-words window are still null in parts here. Edits to datas, yeFrom, yeTo
    // or extraWords take effect below, whereas changing options.camera comes too late.
    if (before) before(parts, options);

    auto* maker = world.Create("WordMaker")->AddComponent<WordMaker>();
    parts.maker = maker;
    // Tested again after the hook, so the window follows the option's current value.
    if (options.answerList) {
        engine::ui::Canvas* canvas = menus::MakeCanvas("ExtraWordsCanvas", look::Order::ExtraWordsCanvas);
        canvas->SetMaxAspect(GameCamera::kPlayColumnAspect);
        parts.extraWords = BuildExtraWordsWindow(&canvas->transform(), options.extraWords);
    }

    // Sits on the controller's own object, and the two point at each other, so both directions
    // must be set.
    auto* keys = maker->sceneObject().AddComponent<BoardKeys>();
    keys->maker = maker;
    keys->mark = look::MakeCursorMark();
    maker->boardKeys = keys;

    maker->sampleCell = look::CellPrefab();
    maker->sampleCellAnimated = look::TilePrefab();
    maker->wordAnswerPackPrefab = look::AnswerRowPrefab();
    // This and the current word are null when the answer list was switched off.
    maker->answersPackRoot = parts.answersRoot;
    maker->currentWordShower = parts.currentWord;
    // Without the window there is nothing to wire, so the controller gets its extra-word letter
    // template directly.
    if (parts.extraWords)
        WireExtraWords(*maker, *parts.extraWords, {});
    else
        maker->extraWordSeperateLetter = MakeExtraWordLetterPrefab();
    // Together with yeFrom and yeTo this is set before returning, so a caller driving the
    // controller directly finds its data in place.
    maker->datas = options.datas;
    maker->yeFrom = options.yeFrom;
    maker->yeTo = options.yeTo;
    maker->sounds = {Sound("tashvigh1"), Sound("tashvigh2"), Sound("tashvigh3")};
    maker->winSound = Sound("win");
    maker->selectLetterSound = Sound("select");
    maker->currectSound = Sound("correct");
    maker->wrongSound = Sound("wrong");
    maker->magnifierSound = Sound("magnifier");
    maker->reArrangeSound = Sound("rearrange");
    maker->lightSound = Sound("light");
    maker->noPowerUpSound = Sound("noPowerUp");
    return parts;
}

}  // namespace harfriz
