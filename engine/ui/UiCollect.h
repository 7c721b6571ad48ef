// Internal to engine/ui: the walk over the root canvases shared by the draw list and the
// pointer hit test, so that both see the same graphics in the same order.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::ui {

class Graphic;
class RectTransform;

struct CollectedGraphic {
    Graphic* graphic;
    RectTransform* rect;
    int canvasSortingOrder;
    float groupAlpha;
    bool blocksRaycasts;
    bool clipped;
    Rect clip;
};

// Lays the canvases out, then lists the enabled graphics of active objects back to front.
void CollectGraphics(World& world, std::vector<CollectedGraphic>& out);

Rect IntersectRects(Rect a, Rect b);

}  // namespace engine::ui
