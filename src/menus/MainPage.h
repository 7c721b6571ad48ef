// The home page of the menu scene and its buttons. The map and the chapter list are this
// scene's own; the other buttons call hooks that the windows built elsewhere fill when the
// scene is assembled (an empty hook logs that the feature is not in this build).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace harfriz {

class ChapterWindow;
class Map;
class MapPage;
class SessionData;

class MainPage : public engine::Behaviour {
  public:
    engine::Ref<Map> map;
    engine::Ref<MapPage> mapPage;
    std::shared_ptr<SessionData> sessionData;
    engine::Ref<ChapterWindow> chapterWindow;

    // Hooks for the windows other parts of the game add to the menu.
    std::function<void()> openShop;         // ShopWindow.Show() on the registered shop window
    std::function<void()> openInvite;       // the invitation window
    std::function<void()> openDailyPrize;   // the daily prize window
    std::function<void()> openLeaderboard;  // LeaderboardWindow.Show()

    // The play button: straight into the level to continue (LevelToContinue), as its row in
    // the chapter list would.
    void Play();
    // The quit button (desktop): ends the game; everything is written through already.
    void Quit();

    // White fade, then the chapter map replaces the home page.
    void GoToMap();
    void OpenChapters();
    void OpenShop();
    void OpenInvite();
    void OpenDailyPrize();
    void OpenLeaderboard();

  private:
    static void Call(const std::function<void()>& hook, const char* what);
};

}  // namespace harfriz
