/*
 * Turns a text block's measured pixel size into local units, derives its lower-left corner from
 * the anchor, and joins the two into the rectangle that becomes world bounds.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Context.h"
#include "engine/render/TextMetrics.h"

namespace engine {

Vector2 TextMesh::LocalSize() const {
    Vector2 px =
        Context::Get().Find<TextMetrics>()->Measure(text, font, static_cast<float>(effectiveFontSize()));
    return px * worldUnitsPerPixel();
}

Vector2 TextMesh::AnchorOrigin(TextAnchor a, Vector2 size) {
    int i = static_cast<int>(a);
    int col = i % 3, row = i / 3;  // col: left/centre/right; row: upper/middle/lower
    float x = -size.x * 0.5f * static_cast<float>(col);
    // UpperLeft (row 0) gives y = -size.y, so the block hangs below the position; LowerRight (col
    // 2, row 2) gives (-size.x, 0).
    float y = -size.y * (1.0f - 0.5f * static_cast<float>(row));
    return {x, y};
}

Vector2 TextMesh::LocalOrigin() const {
    return AnchorOrigin(anchor, LocalSize());
}

Bounds TextMesh::bounds() const {
    Vector2 s = LocalSize();
    Vector2 lo = AnchorOrigin(anchor, s);
    return LocalRectToWorldBounds(transform(), lo, lo + s);
}

}  // namespace engine
