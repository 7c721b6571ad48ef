#include "scenes/SceneList.h"

#include "engine/core/Log.h"
#include "menus/LevelLoader.h"
#include "progress/SessionData.h"
#include "scenes/GameData.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/OnlineServices.h"

namespace harfriz {

namespace {

void BuildMenu() {
    std::shared_ptr<SessionData> data;
    try {
        data = GameData();
    } catch (const LevelDataError& e) {
        engine::Log::Error(std::string("Menu: ") + e.what());
    }
    harfriz::BuildMenuScene(std::move(data));
    AttachOnlineServices();
}

}  // namespace

const std::vector<SceneEntry>& SceneList() {
    static const std::vector<SceneEntry> list = {
        {"Start", BuildStartScene},
        {kMenuScene, BuildMenu},
        {kGameScene, [] { BuildGameScene(); }},
        {LevelLoader::kSceneName, BuildLevelLoaderScene},
    };
    return list;
}

}  // namespace harfriz
