// Text drawn in the world ("3D text"). The string is drawn left to right exactly as given:
// no shaping, no reordering (the game shapes Persian itself).
//
// Size rule: the text is measured (TextMetrics) at a pixel size of `fontSize`, and one
// measured pixel is characterSize / 10 world units before the transform's scale. So the
// em of the font is characterSize × fontSize / 10 world units, and a line is that times
// the font's line spacing (1.2 with the headless approximation). The defaults (1, 10)
// give an em of one world unit.
#pragma once

#include <string>

#include "engine/anim/ColorTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

// Which point of the text block sits at the object's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How the lines of a multi-line text line up inside the block.
enum class TextAlignment { Left, Center, Right };

class TextMesh : public Renderer, public ColorTarget {
  public:
    static constexpr int kDefaultFontSize = 10;

    std::string text;  // UTF-8; '\n' breaks lines
    Color color = Color::White();
    float characterSize = 1;
    int fontSize = kDefaultFontSize;  // <= 0 means kDefaultFontSize
    std::string font;                 // "" = the default font setting
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    // The pixel size the text is measured and rasterised at.
    int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    // World units per measured pixel, before the transform's scale.
    float worldUnitsPerPixel() const { return characterSize / 10.0f; }
    // Size of the whole text block in local units (before the transform's scale).
    Vector2 LocalSize() const;
    // Lower-left corner of the block relative to the object's position, local units.
    Vector2 LocalOrigin() const;
    // World box around the block, measured through the running back end's metrics.
    DrawKind drawKind() const override { return DrawKind::Text; }
    Bounds bounds() const override;

    // Lower-left corner of a block of `size` placed by `anchor` at the origin.
    static Vector2 AnchorOrigin(TextAnchor anchor, Vector2 size);
};

}  // namespace engine
