#include "board/TutorialHelp.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Graphic.h"

namespace harfriz {

void tutorial_help::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    // Kept on purpose: the log line of the popup's first showing.
    engine::Log::Info("tsssst");
    Reveal();
}

void tutorial_help::Reveal() {
    engine::SceneObject* h = help.get();
    if (!h) return;
    h->SetActive(true);
    // Catch the pointer again after an earlier hide.
    if (auto* c = h->GetComponent<engine::MeshCollider>()) c->SetEnabled(true);
    if (auto* g = h->GetComponent<engine::ui::Graphic>()) g->SetRaycastTarget(true);
    showHelp = true;
}

void tutorial_help::ShowHelp() {
    Reveal();
    engine::Prefs::SetInt("HelpShowed", engine::Prefs::GetInt("HelpShowed", 0) + 1);
    // A popup opened again restarts its own five seconds.
    CancelInvoke();
    Invoke([this] { HideHelp(); }, kHideAfterSeconds);
}

void tutorial_help::HideHelp() {
    if (!showHelp) return;
    showHelp = false;
    engine::SceneObject* h = help.get();
    if (!h) return;
    // The hidden popup no longer takes the pointer.
    if (auto* c = h->GetComponent<engine::MeshCollider>()) c->SetEnabled(false);
    if (auto* g = h->GetComponent<engine::ui::Graphic>()) g->SetRaycastTarget(false);
    if (auto* a = h->GetComponent<engine::Animation>()) a->Play("HideHelp");
}

}  // namespace harfriz
