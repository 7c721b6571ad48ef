#include "engine/render/LineRenderer.h"

#include <algorithm>

namespace engine {

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vector3> out;
    out.reserve(positions.size());
    for (Vector3 p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    std::vector<Vector3> pts = WorldPositions();
    if (pts.empty()) return {transform().position(), {}};
    Bounds b = Bounds::Around(pts.begin(), pts.end());
    // Half the widest width on every side of the path, so the box holds the strip.
    float h = std::max(std::fabs(startWidth), std::fabs(endWidth)) * 0.5f;
    b.size += Vector3{2 * h, 2 * h, 0};
    return b;
}

}  // namespace engine
