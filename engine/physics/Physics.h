// Scene queries against the colliders of the running world (enabled mesh colliders on
// active objects whose layer is in the mask).
#pragma once

#include <cstdint>

#include "engine/physics/MeshCollider.h"

namespace engine {

class Physics {
  public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    // Whether the segment from `from` to `to` hits a collider; `hit` gets the hit nearest `from`.
    static bool Linecast(Vector3 from, Vector3 to, RaycastHit& hit, uint32_t layerMask = kAllLayers);
    static bool Linecast(Vector3 from, Vector3 to, uint32_t layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kFloatMax,
                        uint32_t layerMask = kAllLayers);
};

}  // namespace engine
