// The "Menu" scene: the home page, the chapter map with its road, the chapter list, the
// settings, credits and leaderboard windows, the white fade and the ambient props.
//
// Windows other parts of the game add to the menu are built in their own builder, called
// with the scene's MenuScene while it is assembled, and wire themselves to the home page's
// hooks (MainPage::openShop, openInvite, openDailyPrize, openLeaderboard).
#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace harfriz {

class ChapterWindow;
class MainMenuManager;
class MainPage;
class Map;
class MapPage;
class MianMenu;
class SessionData;

struct MenuScene {
    std::shared_ptr<SessionData> data;
    MainMenuManager* manager = nullptr;
    MianMenu* menu = nullptr;
    MainPage* mainPage = nullptr;
    Map* map = nullptr;
    MapPage* mapPage = nullptr;
    ChapterWindow* chapterWindow = nullptr;
    engine::Transform* homeCanvas = nullptr;    // the home page's UI (its buttons)
    engine::Transform* windowCanvas = nullptr;  // windows and dialogs, over every page
    engine::SceneObject* homeCamera = nullptr;
    // The home page buttons the hooks stand behind.
    engine::ui::Button *shopButton = nullptr, *inviteButton = nullptr, *dailyPrizeButton = nullptr,
                       *videoButton = nullptr, *leaderboardButton = nullptr;
    engine::ui::Button* quitButton = nullptr;
    engine::ui::Text* playLevelText = nullptr;  // "level N" under the play button
};

// Assembles "Menu" into the running world. `data` may be null (bad level data): the home
// page still shows, with no chapters.
MenuScene BuildMenuScene(std::shared_ptr<SessionData> data);

// ---- pieces, each in its own file ----
// The chapter list window (and its row templates) under `windows`.
ChapterWindow* BuildChapterWindow(engine::Transform* windows, std::shared_ptr<SessionData> data);
// The chapter map's world (hidden) and its page (hidden); fills scene.map and scene.mapPage.
void BuildMenuMap(MenuScene& scene);
// The home page's props seen by the home camera: sky, sun, clouds, trees, the greeting.
void BuildHomeProps(MenuScene& scene);
// Shop, invitation and daily prize windows: wire scene.mainPage's hooks.
void BuildMenuShopWindows(MenuScene& scene);

}  // namespace harfriz
