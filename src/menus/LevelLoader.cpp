/*
 * Takes the game from one scene to another by way of a loading scene. Load remembers the target
 * name and switches to the loading scene; there Start picks a tip and starts the Loading routine,
 * which loads the target in the background, plays the exit animation and only then lets the target
 * take over. Meanwhile Update copies the load's progress to the bar. BuildScene creates the
 * canvas, the bar and the animator that these steps rely on.
 */
#include "menus/LevelLoader.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/CoverParent.h"
#include "menus/MenuStyle.h"
#include "menus/SaveFailureNotice.h"
#include "presentation/Farsi.h"
#include "progress/ShareResource.h"

namespace harfriz {

namespace ui = engine::ui;
using engine::SceneManager;

void LevelLoader::Load(const std::string& levelName) {
    // An unknown name is refused before `_levelName` changes, so the current scene stays and the
    // earlier target is kept.
    if (!SceneManager::Exists(levelName)) {
        engine::Log::Error("LevelLoader: there is no scene named '" + levelName + "' to load");
        return;
    }
    // Must be set before the loading scene is entered, because Loading reads the target from here.
    _levelName = levelName;
    if (!SceneManager::Exists(kSceneName)) {
        engine::Log::Warning("LevelLoader: no loading scene registered; loading '" + levelName +
                             "' directly");
        SceneManager::LoadScene(levelName);
        return;
    }
    SceneManager::LoadScene(kSceneName);
}

void LevelLoader::Start() {
    const auto& tips = ShareResource::instance()->LoadingTips;
    if (TipText)
        TipText->SetText(
            tips.empty()
                ? std::string()
                : Farsi::ToFarsi(
                      tips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(tips.size())))]));
    StartRoutine(Loading());
}

// The fixed waits add up to 2.3 seconds (1 + 0.3 + 1), so the screen stays that long however
// quickly the target loads.
engine::Routine LevelLoader::Loading() {
    co_await engine::Wait(1);
    asyncOpt = SceneManager::LoadSceneAsync(_levelName);
    // Holds the loaded scene back; without it the target could replace this screen before the exit
    // animation has played.
    asyncOpt->allowSceneActivation = false;
    if (asyncOpt->progress() > 0.8f) co_await engine::NextFrame();
    co_await engine::Wait(0.3f);
    // Fires the transition from "Idle" to "End" that BuildScene sets up; the parameter name must
    // be the same in both places.
    if (_animator) _animator->SetBool("end", true);
    // Leaves time for the 0.6-second exit clip to finish before the switch. A longer clip needs a
    // longer wait here.
    co_await engine::Wait(1);
    asyncOpt->allowSceneActivation = true;
}

void LevelLoader::Update() {
    // The bar runs at double speed and is clamped: progress 0.3 shows as 0.6, and from 0.5 on it
    // is full. Until Loading has created `asyncOpt`, the bar stays at 0.
    if (asyncOpt && loadingSlider) loadingSlider->SetValue(std::clamp(2 * asyncOpt->progress(), 0.0f, 1.0f));
}

LevelLoader* LevelLoader::BuildScene() {
    using namespace menus;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    ui::Canvas* canvas = MakeCanvas("LoadingCanvas", 0);
    // Laid out in a portrait column: a landscape window shows all of its height.
    canvas->SetMatchWidthOrHeight(1);
    canvas->sceneObject().AddComponent<SaveFailureNotice>();
    engine::Transform* c = &canvas->transform();
    engine::SceneObject* backdrop = Fill("Backdrop", c);
    backdrop->AddComponent<ui::Image>(Art::LoadingBackdrop);
    backdrop->AddComponent<CoverParent>();

    // Everything that leaves with the exit animation hangs under "Content".
    engine::SceneObject* content = Fill("Content", c);
    engine::Transform* k = &content->transform();
    auto* logo = Box("Logo", k, {820, 400}, {0, 380})->AddComponent<ui::Image>("art/logo.svg");
    logo->SetPreserveAspect(true);
    logo->SetRaycastTarget(false);
    ui::Text* tip = Label("Tip", k, "", 54, {920, 260}, {0, -150}, Palette::White);
    tip->SetLineSpacing(1.2f);

    engine::SceneObject* bar = Box("LoadingBar", k, {760, 44}, {0, -420});
    auto* track = bar->AddComponent<ui::Image>(Art::ProgressTrack);
    track->SetType(ui::ImageType::Sliced);
    track->SetSliceBorder({20, 20, 20, 20});
    engine::SceneObject* area = Fill("FillArea", &bar->transform());
    engine::SceneObject* fill = Fill("Fill", &area->transform());
    auto* fillImg = fill->AddComponent<ui::Image>(Art::ProgressFill);
    fillImg->SetType(ui::ImageType::Sliced);
    fillImg->SetSliceBorder({20, 20, 20, 20});
    fillImg->SetRaycastTarget(false);
    auto* slider = bar->AddComponent<ui::Slider>();
    // The slider shows its value through this rectangle, which lies inside "FillArea" and so is
    // bounded by the track.
    slider->fillRect = &ui::RequireRect(*fill);
    slider->SetInteractable(false);  // a progress bar, not a control
    slider->SetValueWithoutNotify(0);

    // The loader sits on "Content" together with the animator, so the exit clip moves and fades
    // this object and its children.
    auto* loader = content->AddComponent<LevelLoader>();
    loader->TipText = tip;
    loader->loadingSlider = slider;

    // The exit: the content fades and sinks; the backdrop stays until the switch.
    engine::AnimationClip exit("LoadingEnd", 0.6f);
    // Over 0.6 seconds the alpha goes from 1 to 0 while the vertical position goes from 0 to -120.
    exit.Track(engine::AnimatedProperty::GroupAlpha, engine::AnimationCurve::Linear(0, 1, 0.6f, 0))
        .Track(engine::AnimatedProperty::PositionY, engine::AnimationCurve::Linear(0, 0, 0.6f, -120));
    auto ctl = std::make_shared<engine::AnimatorController>();
    ctl->AddParameter("end", engine::AnimatorParameterType::Bool, 0);
    // An empty state to rest in, so nothing is animated until "end" becomes true.
    ctl->AddEmptyState("Idle");
    ctl->AddState("End", std::move(exit));
    ctl->AddTransition("Idle", "End").If("end");
    auto* animator = content->AddComponent<engine::Animator>();
    animator->SetController(ctl);
    loader->_animator = animator;
    return loader;
}

void BuildLevelLoaderScene() {
    LevelLoader::BuildScene();
}

}  // namespace harfriz
