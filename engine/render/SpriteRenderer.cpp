/*
 * Works out a sprite's world box and its nine-slice corner sizes from the draw size centred on the
 * object.
 */
#include "engine/render/SpriteRenderer.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
    Vector2 half = size * 0.5f;
    return LocalRectToWorldBounds(transform(), -half, half);
}

Vector4 SpriteRenderer::SlicedCornersWorld() const {
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    Vector4 c{border.left / ppu, border.bottom / ppu, border.right / ppu, border.top / ppu};
    // Corners that would overlap are shrunk in proportion, as a nine-slice does.
    float w = std::fabs(size.x), h = std::fabs(size.y);
    // Scaling both borders by one factor keeps their ratio: 0.6 and 1.4 on a width of 1 give k =
    // 0.5, so 0.3 and 0.7.
    if (c.x + c.z > w && c.x + c.z > 0) {
        float k = w / (c.x + c.z);
        c.x *= k;
        c.z *= k;
    }
    if (c.y + c.w > h && c.y + c.w > 0) {
        float k = h / (c.y + c.w);
        c.y *= k;
        c.w *= k;
    }
    return c;
}

}  // namespace engine
