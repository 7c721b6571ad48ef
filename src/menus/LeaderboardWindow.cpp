#include "menus/LeaderboardWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Settings.h"

namespace harfriz {

void LeaderboardWindow::Show() {
    engine::Log::Info("leader board window show ....");
    // A desktop has no package manager to launch the companion app with, so the store page
    // is the way there.
    const std::string prefix = engine::Settings::GetString("store.pagePrefix");
    if (prefix.empty()) {
        engine::Log::Warning("LeaderboardWindow: the store.pagePrefix setting is empty; no store page to open");
        return;
    }
    engine::Application::OpenURL(prefix + kCompanionPackage);
}

void LeaderboardWindow::CloseButton() { Close(_animator ? _animator.get() : FetchAnimator()); }

}  // namespace harfriz
