// The menu scene's start-up: activates the leaderboard hint hand, opens the chapter list
// once when a level was just left for the menu (autoShowMap, process-wide, consumed by the
// first menu start that sees it), and starts the menu music when the "music" setting is on.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace harfriz {

class ChapterWindow;
class MainPage;
class SessionData;

// Kept on purpose: the menu keeps this spelling, as scene data and the game scene know it (docs/NAMES.md).
class MianMenu : public engine::Behaviour {
  public:
    static inline engine::PerEngine<bool> autoShowMap{"MianMenu.autoShowMap", false};
    engine::Ref<MainPage> mainPage;
    engine::Ref<ChapterWindow> chapterWindow;
    bool isMainMenu = true;
    std::shared_ptr<SessionData> sessionData;
    engine::Ref<engine::SceneObject> leaderBoardHand;

    void Start() override;
};

}  // namespace harfriz
