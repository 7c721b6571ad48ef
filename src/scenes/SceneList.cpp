/*
 * Builds the table that pairs each scene's name with its builder, wrapped so that the text size is
 * applied before the scene is built; the menu's builder also loads the level data and attaches the
 * online services.
 */
#include "scenes/SceneList.h"

#include "engine/core/Log.h"
#include "menus/LevelLoader.h"
#include "presentation/Access.h"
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
        // `data` stays null after this, and the menu is built all the same.
        engine::Log::Error(std::string("Menu: ") + e.what());
    }
    harfriz::BuildMenuScene(std::move(data));
    AttachOnlineServices();
}

// Every scene starts with the player's text size handed to the labels.
template <void (*Build)()>
void Accessible() {
    Access::Apply();
    Build();
}

void BuildGame() {
    BuildGameScene();
}

}  // namespace

const std::vector<SceneEntry>& SceneList() {
    // Row order is the build index: StartGame activates index 0, so "Start" must stay first.
    static const std::vector<SceneEntry> list = {
        {"Start", Accessible<BuildStartScene>},
        {kMenuScene, Accessible<BuildMenu>},
        {kGameScene, Accessible<BuildGame>},
        {LevelLoader::kSceneName, Accessible<BuildLevelLoaderScene>},
    };
    return list;
}

}  // namespace harfriz
