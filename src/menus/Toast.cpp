/*
 * Puts a message on its own canvas and lets it age each frame until it fades and destroys itself.
 */
#include "menus/Toast.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"

namespace harfriz {

namespace ui = engine::ui;

Toast* Toast::Show(const std::string& text) {
    using namespace menus;
    engine::Log::Info("toast: " + text);
    // Found by name, so the old toast must be looked up before the new canvas called "Toast"
    // exists, or the new one could be the one destroyed.
    if (engine::SceneObject* old = engine::FindObject("Toast")) engine::Destroy(old);
    engine::World::BuildScope scope(engine::Engine::Get().world());
    ui::Canvas* canvas = MakeCanvas("Toast", 200);
    auto* toast = canvas->sceneObject().AddComponent<Toast>();
    toast->text_ = text;
    ui::Image* pill = Panel("Pill", &canvas->transform(), {860, 150}, {0, -700});
    pill->SetColor(Palette::Navy);
    pill->SetRaycastTarget(false);
    ui::Text* label = Label("Text", &pill->transform(), text, 42, {800, 120}, {}, Palette::White);
    label->SetRaycastTarget(false);
    return toast;
}

void Toast::Update() {
    // Unscaled time lets the toast run out even while game time is paused.
    age_ += engine::Time::UnscaledDelta();
    // Stays above 1 until age 2.1, then falls: at age 2.3 it is 0.2 / 0.4 = 0.5, and at 2.5 it is
    // 0.
    const float fade = (kSeconds - age_) / kFadeSeconds;
    if (fade < 1)
        for (auto* g : sceneObject().GetComponentsInChildren<ui::Graphic>())
            g->SetFadeAlpha(std::max(0.0f, fade));
    if (age_ >= kSeconds) engine::Destroy(&sceneObject());
}

}  // namespace harfriz
