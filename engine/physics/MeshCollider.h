// A collider made of a mesh's triangles, tested in world space (the object's transform
// applied to the vertices). Both faces of a triangle are hit.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider;

struct Ray {
    Vector3 origin;
    Vector3 direction;  // need not be normalised
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;      // unit face normal in world space, turned toward the ray's origin
    float distance = 0;  // world units from the ray's origin
    int triangleIndex = -1;
    Vector3 barycentric;  // weights of the triangle's three vertices at the point
    MeshCollider* collider = nullptr;
};

class MeshCollider : public Behaviour {
  public:
    std::shared_ptr<const Mesh> sharedMesh;
    // 0..31, selected by the layer masks of Physics casts.
    int layer = 0;

    // The nearest hit within maxDistance along the ray; false when none (or no mesh).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kFloatMax) const;
    // The hit nearest `from` on the segment from `from` to `to`.
    bool Linecast(Vector3 from, Vector3 to, RaycastHit& hit) const;
};

}  // namespace engine
