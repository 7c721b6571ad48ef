/*
 * Covers the screen with white or uncovers it by stepping an image's alpha once per frame, then
 * calls a continuation. The static calls start a routine on the registered instance, or run the
 * continuation directly when no active one exists. Fading in enables the image and fading out
 * relies on that, so the order matters.
 */
#include "menus/FadeSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "menus/MenuStyle.h"
#include "presentation/Access.h"

namespace harfriz {

namespace {

void SetAlpha(engine::ui::Image* img, float a) {
    if (img) img->SetColor({1, 1, 1, a});
}

bool Missing(const char* what) {
    // An overlay that is inactive in the hierarchy counts as missing too, so the continuation is
    // not left to a routine on a switched-off object.
    if (FadeSystem::instance && FadeSystem::instance->sceneObject().activeInHierarchy()) return false;
    engine::Log::Warning(std::string("FadeSystem: no fade in this scene; ") + what + " skipped");
    return true;
}

}  // namespace

void FadeSystem::OnCreate() {
    instance = this;
    _renderer = GetComponent<engine::ui::Image>();
}

void FadeSystem::FadeIn(std::function<void()> onEnd) {
    if (Missing("fade-in")) {
        if (onEnd) onEnd();
        return;
    }
    instance->StartRoutine(instance->FadeInRoutine(std::move(onEnd)));
}

void FadeSystem::FadeOut(std::function<void()> onEnd) {
    if (Missing("fade-out")) {
        if (onEnd) onEnd();
        return;
    }
    instance->StartRoutine(instance->FadeOutRoutine(std::move(onEnd)));
}

engine::Routine FadeSystem::FadeInRoutine(std::function<void()> onEnd) {
    if (_renderer) _renderer->SetEnabled(true);
    float t = 0;
    SetAlpha(_renderer.get(), 0);
    for (;;) {
        co_await engine::NextFrame();
        // If MotionTime returns 0.25 unchanged, frames of 0.1 s take t to 0.4, 0.8 and 1.2, and
        // the loop ends on the third.
        t += engine::Time::Delta() / Access::MotionTime(0.25f);
        if (t >= 1) break;
        SetAlpha(_renderer.get(), t);
    }
    if (onEnd) onEnd();
}

engine::Routine FadeSystem::FadeOutRoutine(std::function<void()> onEnd) {
    float t = 0;
    SetAlpha(_renderer.get(), 1);
    for (;;) {
        co_await engine::NextFrame();
        t += engine::Time::Delta() / Access::MotionTime(0.5f);
        if (t >= 1) break;
        SetAlpha(_renderer.get(), 1 - t);
    }
    // The loop leaves before drawing its last step, so the alpha is cleared here. Disabling comes
    // before the continuation, which then runs with the pointer free again.
    SetAlpha(_renderer.get(), 0);
    if (_renderer) _renderer->SetEnabled(false);
    if (onEnd) onEnd();
}

FadeSystem* FadeSystem::Build(int sortingOrder) {
    engine::World::BuildScope scope(engine::Engine::Get().world());
    engine::ui::Canvas* canvas = menus::MakeCanvas("FadeCanvas", sortingOrder);
    engine::SceneObject* o = menus::Fill("Fade", &canvas->transform());
    auto* img = o->AddComponent<engine::ui::Image>();
    img->SetColor({1, 1, 1, 0});
    img->SetEnabled(false);  // a disabled graphic neither draws nor catches the pointer
    // Added after the image, because OnCreate looks for the image on the same object.
    return o->AddComponent<FadeSystem>();
}

}  // namespace harfriz
