// A strip through a list of points, its width blended from start to end along the line.
// The texture runs along the line: u = distance along the line × textureScale.x +
// textureOffset.x (so it repeats every 1 / textureScale.x world units), v = 0..1 across ×
// textureScale.y + textureOffset.y.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/ColorTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer, public ColorTarget {
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // false: positions are in the object's local space
    bool loop = false;          // join the last point back to the first
    float startWidth = 1;       // world units
    float endWidth = 1;
    Color color = Color::White();
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    std::string material;  // texture (art asset path); empty = plain colour

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    int positionCount() const { return static_cast<int>(positions.size()); }
    std::vector<Vector3> WorldPositions() const;
    // Width at a fraction 0..1 of the line's length.
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t); }
    DrawKind drawKind() const override { return DrawKind::Line; }
    Bounds bounds() const override;
};

}  // namespace engine
