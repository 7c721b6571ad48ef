/*
 * Sweeps a cross-section along a PathCurve and hands the resulting grid to the object's mesh
 * components. Make places each grid point in world space from the path's position and direction,
 * optionally pulls it towards a line-cast hit, adds the height offsets and stores it through
 * WorldToLocaPos. Normals and bounds are computed once the grid is complete, before the filter and
 * collider receive the mesh.
 */
#include "presentation/MeshMaker.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "presentation/PathCurve.h"

namespace harfriz {

using engine::Vector2;
using engine::Vector3;

// The default profile is 0 at both edges of the strip and 1 in the middle.
MeshMaker::MeshMaker()
    : heightCurve(std::vector<engine::Keyframe>{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}) {}

Vector3 MeshMaker::WorldToLocaPos(Vector3 v) const {
    return transform().InverseTransformPoint(v);
}

void MeshMaker::Make() {
    auto* path = GetComponent<PathCurve>();
    if (!path) return;
    const int W = width_segment, L = length_segment;
    if (W < 0 || L < 0) {
        // A negative count leaves no column (or row) to divide by: the strip would be NaN.
        engine::Log::Error("MeshMaker " + sceneObject().name() + ": width_segment " + std::to_string(W) +
                           " and length_segment " + std::to_string(L) +
                           " must not be negative; the mesh is left as it was");
        return;
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = sceneObject().name();

    // The strip's own collider must not catch the casts that drape it.
    auto* collider = GetComponent<engine::MeshCollider>();
    // Every early return lies above this point, so a collider switched off here is switched on
    // again at the end; one that was already off stays off.
    const bool colliderWasOn = collider && collider->enabled();
    if (colliderWasOn) collider->SetEnabled(false);

    const Vector3 up{0, 1, 0};
    const float len = path->lenght;
    for (int j = 0; j <= L + 1; ++j) {
        for (int i = 0; i <= W + 1; ++i) {
            const bool last = j == L + 1;
            // With L = 10 and len = 24, rows 0 to 10 lie at 0, 2, up to 20, and row 11 lies at 24.
            const float p = last ? len : static_cast<float>(j) / static_cast<float>(L + 2) * len;
            const float r = last ? 12.0f : 12.0f * static_cast<float>(j) / static_cast<float>(L + 2);
            const Vector3 P = path->ProgressToPos(p);
            // At the very end the path's direction is zero (both samples clamp to the end
            // point), which would pinch the last row into a point: use the direction just
            // before it.
            Vector3 d = path->ProgressToDir(p);
            if (d == Vector3{} && len > 0) d = path->ProgressToDir(std::max(0.0f, p - 0.02f));
            // A horizontal vector at right angles to the path: a direction along +z gives +x. It
            // is zero where the path runs straight up or down.
            const Vector3 n = Vector3::Cross(d, -up);
            const bool horizontal = oriantation == MeshOriantation::Hoizontal;
            const Vector3 side = horizontal ? n : up;
            const Vector3 lift = horizontal ? up : n;
            const Vector3 E = n * (offsetExtrude + path->TimeToExtrude(p));
            const Vector3 Wv = up * std::sin(p * waveScale) * wavePower;
            const float c = static_cast<float>(i) / static_cast<float>(W + 1);
            // With W = 2 and width = 1, the four columns lie at -1, -1/3, 1/3 and 1.
            const float a = engine::Mathf::Lerp(-width, width, c);
            const Vector3 F = P + side * a * path->TimeToWidthMul(p) + E;
            Vector3 V;
            if (!fixByPhysics) {
                V = F + lift * heightCurve.Evaluate(c) + up;
            } else {
                engine::RaycastHit hit;
                // The cast runs from upRay above the point to downRay below it, so ground higher
                // than upRay over the path is not found.
                if (engine::Physics::Linecast(F + up * upRay, F - up * downRay, hit, physicsLayer)) {
                    Vector3 T = horizontal ? hit.point + up * heightCurve.Evaluate(c)
                                           : hit.point + up * engine::Mathf::Lerp(-width, width, c);
                    // Weight 0 keeps the path point and 1 takes the draped one; the clamp keeps
                    // the unclamped lerp from overshooting either.
                    float w = std::clamp(path->TimeToPhysicsWeight(p), 0.0f, 1.0f);
                    V = Vector3::LerpUnclamped(F, T, w);
                } else {
                    V = F;
                }
            }
            // Added after draping, so these offsets also lift points that follow the ground.
            V = V + up * offsetHeight + up * path->TimeToMetaData1(p) + Wv;
            mesh->vertices.push_back(WorldToLocaPos(V));
            mesh->uv.push_back({r * uvScale.x + uvOffset.x, c * uvScale.y + uvOffset.y});
            if (j <= L && i <= W) {
                // Vertices are stored row by row, W + 2 to a row. With W = 2, j = 1 and i = 1, K
                // is 5 and J is 9, giving triangles 5, 9, 6 and 6, 9, 10. The condition above
                // skips the last row and column, which have no neighbour to span to.
                int K = j * (W + 2) + i, J = (j + 1) * (W + 2) + i;
                mesh->triangles.insert(mesh->triangles.end(), {K, J, K + 1, K + 1, J, J + 1});
            }
        }
    }
    mesh->uv2 = mesh->uv;
    mesh->uv3 = mesh->uv;
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    auto* filter = GetComponent<engine::MeshFilter>();
    if (!filter) filter = sceneObject().AddComponent<engine::MeshFilter>();
    if (gnerateCollider) {
        auto* mc = GetComponent<engine::MeshCollider>();
        if (!mc) mc = sceneObject().AddComponent<engine::MeshCollider>();
        mc->sharedMesh = mesh;
    }
    filter->mesh = mesh;
    if (colliderWasOn) collider->SetEnabled(true);
}

}  // namespace harfriz
