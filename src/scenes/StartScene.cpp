// The start scene: the logo on the menu's backdrop for a moment, then "Menu" (loaded
// directly, not through the loading screen).
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "menus/CoverParent.h"
#include "menus/Logo.h"
#include "menus/MenuStyle.h"
#include "menus/SaveFailureNotice.h"
#include "scenes/SceneList.h"

namespace harfriz {

void BuildStartScene() {
    engine::World::BuildScope scope(engine::Engine::Get().world());
    engine::ui::Canvas* canvas = menus::MakeCanvas("LogoCanvas", 0);
    engine::Transform* c = &canvas->transform();
    engine::SceneObject* backdrop = menus::Fill("Backdrop", c);
    backdrop->AddComponent<engine::ui::Image>(menus::Art::MenuBackdrop)->SetRaycastTarget(false);
    backdrop->AddComponent<CoverParent>();
    auto* logo = menus::Box("Logo", c, {900, 440}, {0, 120})->AddComponent<engine::ui::Image>("art/logo.svg");
    logo->SetPreserveAspect(true);
    logo->SetRaycastTarget(false);
    canvas->sceneObject().AddComponent<Logo>();
    canvas->sceneObject().AddComponent<SaveFailureNotice>();
}

}  // namespace harfriz
