// What the window back end draws over the world: for each root canvas in draw order,
// its visible graphics in tree order (parents before children, siblings in order), with
// everything needed to draw them in screen pixels (origin bottom-left, y up).
//
// Coordinates: `rect` is the unrotated rectangle; when `rotation` is not 0 the item is
// turned by that many degrees counter-clockwise around `pivot`. Texture coordinates in
// the fill helpers run 0..1 from the sprite's lower-left corner (flip v for top-left
// textures).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCollect.h"

namespace engine {
class World;
}

namespace engine::ui {

class Graphic;

struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const Graphic* graphic = nullptr;  // valid for the frame
    int canvasSortingOrder = 0;

    Rect rect;             // screen pixels
    Vector2 pivot{};       // screen pixels: the rotation centre
    float rotation = 0;    // degrees, counter-clockwise
    Color color;           // colour x tint x fade x canvas-group alpha
    bool clipped = false;  // under a RectMask: draw only inside `clip`
    Rect clip;             // screen pixels

    // Kind::Image
    std::string sprite;  // art path relative to assets/; "" = plain rectangle
    ImageType imageType = ImageType::Simple;
    Vector4 border{};  // Sliced: left, bottom, right, top in screen pixels
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Kind::Text: each line's box is in screen pixels; draw its text from the box's
    // left edge, the box's top at the line's top.
    std::string font;
    float fontPixelSize = 0;
    std::vector<TextLine> lines;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    std::vector<CollectedGraphic> collected;  // the walk's scratch, kept across frames
};

// Lays the canvases out and lists what to draw, skipping inactive objects and disabled
// graphics. The list is cleared first (its storage is reused).
void BuildUiDrawList(World& world, UiDrawList& out);
UiDrawList BuildUiDrawList(World& world);

// ---- helpers for back ends ----

// The visible part of a Horizontal or Vertical fill: the screen rectangle and the matching
// texture rectangle (0..1). False for other fills (and nothing to draw at amount 0).
bool LinearFillRegion(const UiDrawItem& item, Rect& screenRect, Rect& uvRect);

struct UiVertex {
    Vector2 position;  // screen pixels
    Vector2 uv;        // 0..1 from the sprite's lower-left corner
};
// A Radial360 fill as a triangle list (three vertices per triangle), unrotated.
std::vector<UiVertex> RadialFillTriangles(const UiDrawItem& item);

}  // namespace engine::ui
