#include "scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "scenes/SceneList.h"

namespace harfriz {

bool StartGame(const StartOptions& options) {
    if (options.chapter >= 0 || options.autoplayLevels > 0) {
        engine::Log::Error("opening a level directly needs the game scene, which this build does not have yet");
        return false;
    }
    engine::SceneManager::Activate(0);
    return true;
}

void RegisterScenes() {
    for (const SceneEntry& e : SceneList()) engine::SceneManager::Register(e.name, e.build);
}

}  // namespace harfriz
