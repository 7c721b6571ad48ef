// A sprite drawn centred on its object, simple (stretched to the draw size) or sliced
// (nine-slice: the corners keep their size, the edges and the middle stretch).
#pragma once

#include <string>

#include "engine/anim/ColorTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

// Nine-slice borders in pixels of the sprite's image.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SpriteBorder&) const = default;
};

class SpriteRenderer : public Renderer, public ColorTarget {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string spriteName) : sprite(std::move(spriteName)) {}

    // Art asset path relative to assets/, e.g. "art/tile.svg"; empty draws a plain
    // rectangle of `color`.
    std::string sprite;
    Color color = Color::White();
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Drawn size in world units before the transform's scale, in both draw modes.
    Vector2 size{1, 1};
    // Sliced mode: the corner borders in image pixels, and how many image pixels make one
    // world unit, so a corner covers border / pixelsPerUnit world units whatever the size.
    SpriteBorder border;
    float pixelsPerUnit = 100;
    bool flipX = false;
    bool flipY = false;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    // Centre at the object's position; size = draw size × lossy scale (the box around the
    // turned rectangle when the object is rotated).
    DrawKind drawKind() const override { return DrawKind::Sprite; }
    Bounds bounds() const override;

    // The corner size in world units (before the transform's scale) for sliced drawing,
    // shrunk evenly on an axis where the two borders would not fit in the draw size.
    Vector4 SlicedCornersWorld() const;  // x = left, y = bottom, z = right, w = top
};

}  // namespace engine
