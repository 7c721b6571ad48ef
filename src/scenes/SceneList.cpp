#include "scenes/SceneList.h"

#include "progress/SessionData.h"
#include "engine/core/Log.h"
#include "menus/LevelLoader.h"
#include "menus/SimpleMenu.h"
#include "scenes/GameData.h"
#include "scenes/GameScene.h"

namespace harfriz {

namespace {

void BuildMenuScene() {
    std::shared_ptr<SessionData> data;
    try {
        data = GameData();
    } catch (const LevelDataError& e) {
        engine::Log::Error(std::string("Menu: ") + e.what());
    }
    BuildSimpleMenuScene(std::move(data));
}

}  // namespace

const std::vector<SceneEntry>& SceneList() {
    static const std::vector<SceneEntry> list = {
        {"Start", BuildStartScene},
        {kMenuScene, BuildMenuScene},
        {kGameScene, [] { BuildGameScene(); }},
        {LevelLoader::kSceneName, BuildLevelLoaderScene},
    };
    return list;
}

}  // namespace harfriz
