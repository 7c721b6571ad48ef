#include "menus/LeaderboardWindow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/services/AndroidStandIns.h"
#include "engine/services/JavaBridge.h"
#include "online/ZANDAR.h"

namespace harfriz {

namespace java = engine::java;

void LeaderboardWindow::Show() {
    engine::Log::Info("leader board window show ....");
    try {
        java::ObjectRef activity =
            engine::Engine::Get().java().GetStatic(java::kPlayerClass, "currentActivity").AsObject();
        if (activity) {
            java::ObjectRef pm = java::Bridge::Call(activity, "getPackageManager").AsObject();
            java::Value intent =
                java::Bridge::Call(pm, "getLaunchIntentForPackage", {ZANDAR::kCompanionPackage});
            if (!intent.IsNull()) {
                java::Bridge::Call(activity, "startActivity", {intent});
                return;
            }
        }
    } catch (const java::JavaError& e) {
        // No way to start the app: the store page is the way to it.
        engine::Log::Warning(std::string("leader board window: ") + e.what());
    }
    engine::Application::OpenURL(engine::Settings::GetString("store.pagePrefix", "") +
                                 ZANDAR::kCompanionPackage);
}

void LeaderboardWindow::CloseButton() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

}  // namespace harfriz
