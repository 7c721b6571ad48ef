// The game scene's heads-up display, laid out for a phone held upright on the 1080 x 1920
// reference canvas: a top panel with the coins, the level number and chunk title, the
// chunk stars and the clock (bar and text), and along the bottom the three hint buttons
// with their stock badges and prices.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "progress/SessionData.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace harfriz {

struct GameHud {
    // One hint button: the count badge is shown while the stock lasts, the price after.
    struct Hint {
        engine::ui::Button* button = nullptr;
        engine::ui::Text* countText = nullptr;
        engine::ui::Text* costText = nullptr;
    };

    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Text* levelNo = nullptr;
    engine::ui::Text* levelTitle = nullptr;
    engine::ui::Text* timerText = nullptr;
    engine::ui::Image* timerSlider = nullptr;
    engine::ui::Text* rewardStarsText = nullptr;
    engine::ui::Text* coinText = nullptr;
    // Star objects with an Animator whose states are "Idle", "Current" and "Active"; star 0
    // is the rightmost (Persian reads right to left).
    std::vector<engine::SceneObject*> levelStars;
    Hint rearrange, magnifier, light;
    engine::ui::Button* pauseButton = nullptr;
    // The row of round buttons along the bottom (1080 x 200 canvas units, centred), for
    // the scene's other round buttons.
    engine::Transform* hintBar = nullptr;
    // Where letters and coins fly to: the coin counter's icon.
    engine::SceneObject* coinIcon = nullptr;

    // One per chunk; the level data refuses a level with more chunks.
    static constexpr int kStars = static_cast<int>(SessionData::kMaxChunks);
    static constexpr float kTopPanelHeight = 250;
    static constexpr float kHintRowCentre = 122;       // canvas units above the bottom edge
    static constexpr float kExtraWordsButtonX = -226;  // in the hint bar, left of centre
};

GameHud BuildGameHud();

// A key and a controller button that click `button`, their caption on a small plate at `at`
// (in the button's own units); the plate shows while the keys or a controller are in use.
void AddShortcut(engine::ui::Button& button, engine::Key key, engine::PadButton pad, std::string keyText,
                 std::string padText, engine::Vector2 at);
// The hint buttons' and the extra-words button's shortcuts (the scene's one place for them).
void AddHintShortcuts(const GameHud& hud, engine::ui::Button& extraWords);

// The default clip of a hint button's animation player, played when a hint is refused.
constexpr const char* kHintRefusedClip = "HintRefused";

}  // namespace harfriz
