// A simple "Menu" scene until the full menu (home page, chapter map and lists) exists: the
// game's name, the level the player stands at, one button that starts it, and a settings
// window. Like the full menu it sends a player who has not finished the tutorial straight
// into "Game", consumes MianMenu::autoShowMap and starts the menu music when music is on.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace harfriz {

class SessionData;

class SimpleMenu : public engine::Behaviour {
public:
    std::shared_ptr<SessionData> sessionData;
    engine::Ref<engine::ui::Text> levelText;

    void Start() override;
    // The play button: the next level from the stored progress; when its chapter still
    // needs stars, a dialog says so and its button plays a level with stars to earn.
    void PlayCurrentLevel();
};

// Builds the scene into the running world.
SimpleMenu* BuildSimpleMenuScene(std::shared_ptr<SessionData> data);

}  // namespace harfriz
