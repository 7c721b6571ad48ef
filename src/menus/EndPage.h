// The game scene's end page, for the scene to place and wire: the win and time-out looks,
// the result stars, the coins won and the next / retry / menu buttons. A plain UI tree
// under a canvas; nothing here knows the board controller.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace harfriz::menus {

// Keeps its active children in one centred row, `gap` apart, the first on the right (as
// Persian reads), so a level with fewer stars than the page holds shows them centred.
class CentredRow : public engine::Behaviour {
  public:
    float gap = 100;
    void LateUpdate() override;
};

struct EndPage {
    engine::SceneObject* root = nullptr;          // inactive until the level ends
    std::vector<engine::SceneObject*> winParts;   // shown for a win
    std::vector<engine::SceneObject*> loseParts;  // shown for a time-out
    std::vector<engine::SceneObject*> stars;      // result stars (ui::Image), one per chunk
    engine::ui::Text* coinsText = nullptr;
    engine::ui::Button* nextButton = nullptr;
    engine::ui::Button* retryButton = nullptr;
    engine::ui::Button* menuButton = nullptr;
};
// The end page over the whole canvas, with `maxStars` result stars.
EndPage BuildEndPage(engine::Transform* canvas, int maxStars);

}  // namespace harfriz::menus
