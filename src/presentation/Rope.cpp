/*
 * Lays out a rope's rest points, then swings them with a sine wave. Start fills vetrs and the line
 * renderer, and Animate rewrites the renderer's positions from vetrs, so offsets never accumulate.
 * Both walk ForEachU, which keeps their indices matched.
 */
#include "presentation/Rope.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace harfriz {

// The end u = 1 is not visited: segment 4 gives 0, 0.25, 0.5 and 0.75.
template <class F>
void Rope::ForEachU(F f) const {
    if (segment <= 0) return;
    const float step = 1.0f / static_cast<float>(segment);
    int k = 0;
    for (float u = 0; u < 1; u += step) f(k++, u);
}

void Rope::Start() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    vetrs.clear();
    ForEachU([&](int, float u) {
        if (arc)
            vetrs.push_back({engine::Mathf::LerpUnclamped(-arcWidth / 2, arcWidth / 2, u),
                             arcCurve.Evaluate(u) * height, 0});
        else
            vetrs.push_back({0, u * height, 0});
    });
    vertexCount = static_cast<int>(vetrs.size());
    if (lineRenderer) {
        lineRenderer->startWidth = lineRenderer->endWidth = width;
        lineRenderer->positions = vetrs;
        lineRenderer->textureOffset = uvOffset;
        lineRenderer->textureScale = {uvScale.x * std::fabs(height), uvScale.y};
    }
    // The shared counter starts cOpt at 0 or 1, so the first swing comes on the third or second
    // update.
    seed += 1;
    cOpt = seed % 2;
}

void Rope::Update() {
    time += engine::Time::Delta() * anim_speed;
    time2 += engine::Time::Delta();
    if (++cOpt > 2) {
        Animate();
        cOpt = 0;
    }
}

void Rope::Animate() {
    if (!lineRenderer) return;
    const engine::Vector3 r = transform().TransformDirection({1, 0, 0});
    auto& pts = lineRenderer->positions;
    pts.resize(vetrs.size());
    ForEachU([&](int k, float u) {
        // Raising `segment` after Start yields more steps than there are rest points.
        if (static_cast<size_t>(k) >= vetrs.size()) return;
        float w = arc ? arcCurve.Evaluate(u) : u;
        pts[static_cast<size_t>(k)] =
            vetrs[static_cast<size_t>(k)] +
            r * (w * anim_power * std::sin(anim_seed + time * anim_speed + w * anim_wave));
    });
}

}  // namespace harfriz
