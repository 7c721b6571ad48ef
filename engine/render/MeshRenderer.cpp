/*
 * Finds the mesh through the sibling filter on each call and derives the world box from the mesh's
 * stored local box, not from its vertices.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return {transform().position(), {}};
    Vector3 lo = m->bounds().min(), hi = m->bounds().max();
    Bounds b{transform().TransformPoint(lo), {}};
    // Each bit of i picks one axis's end: i = 5 gives hi.x, lo.y, hi.z.
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(
            transform().TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return b;
}

}  // namespace engine
