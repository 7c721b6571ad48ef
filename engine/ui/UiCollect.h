// Internal to engine/ui: the walk over the root canvases shared by the draw list and the
// pointer hit test, so that both see the same graphics in the same order.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine {
class World;
}

namespace engine::ui {

class Graphic;
class RectTransform;
class VerticalLayout;

struct CollectedGraphic {
    Graphic* graphic;
    RectTransform* rect;
    Rect screenRect;  // unrotated
    Vector2 pivot;    // screen pixels, the rotation centre
    float rotation;   // degrees counter-clockwise
    int canvasSortingOrder;
    float groupAlpha;
    bool blocksRaycasts;
    bool clipped;
    Rect clip;
    Vector2 size;  // of its rectangle, in canvas units
};

namespace detail {
// Top-down walks over UI trees (a friend of RectTransform for its cached parts).
struct UiWalker {
    // The canvases' trees kept flat between changes (UiDrawList.cpp).
    struct Flat;
    // Enabled vertical lists of active objects, parents before children.
    static void CollectLayouts(Transform& t, std::vector<VerticalLayout*>& out);
};
}  // namespace detail

// Lays the canvases out, then lists the enabled graphics of active objects back to front.
void CollectGraphics(World& world, std::vector<CollectedGraphic>& out);

Rect IntersectRects(Rect a, Rect b);

// Whether a screen point lies on the collected graphic's rectangle, rotation included.
bool ContainsPoint(const CollectedGraphic& g, Vector2 screen);

}  // namespace engine::ui
