#include "scenes/SceneList.h"

#include "progress/SessionData.h"
#include "engine/core/Log.h"
#include "menus/LevelLoader.h"
#include "menus/MenuStyle.h"
#include "menus/SimpleMenu.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "scenes/MenuGiftWindows.h"
#include "scenes/GameData.h"
#include "scenes/GameScene.h"
#include "scenes/OnlineServices.h"

namespace harfriz {

namespace {

// The shop's video, the invitation and the daily gift, as a row of buttons under the play button.
void AddGiftButtons() {
    using namespace menus;
    engine::SceneObject* menu = engine::FindObject("MenuCanvas");
    engine::SceneObject* windows = engine::FindObject("WindowCanvas");
    if (!menu || !windows) return;
    engine::World::BuildScope scope(engine::Engine::Get().world());
    MenuGiftWindows w = BuildMenuGiftWindows(&windows->transform());
    engine::Transform* c = &menu->transform();
    IconButton("ShopButton", c, Art::ButtonGreen, "art/icon_video.svg", 150, {260, -420})->onClick.AddListener(w.openShop);
    PillButton("InviteButton", c, Art::ButtonRed, "دعوت", {260, 150}, {0, -420})->onClick.AddListener(w.openInvite);
    IconButton("DailyPrizeButton", c, Art::ButtonGreen, "art/icon_gift.svg", 150, {-260, -420})
        ->onClick.AddListener(w.openDailyPrize);
}

void BuildMenuScene() {
    std::shared_ptr<SessionData> data;
    try {
        data = GameData();
    } catch (const LevelDataError& e) {
        engine::Log::Error(std::string("Menu: ") + e.what());
    }
    BuildSimpleMenuScene(std::move(data));
    AddGiftButtons();
    AttachOnlineServices();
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
