/*
 * Runs one ray against the mesh colliders of the current world and keeps the closest hit. Both
 * Linecast forms end in Raycast, so the filtering lives in one place.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Context.h"
#include "engine/core/World.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    bool found = false;
    float best = maxDistance;
    for (MeshCollider* c : Context::Get().world().FindObjectsOfType<MeshCollider>()) {
        // The range test comes first because shifting a 32-bit mask by a negative count or by 32
        // or more is undefined.
        if (!c->enabled() || c->layer < 0 || c->layer > 31 || !((layerMask >> c->layer) & 1u)) continue;
        RaycastHit h;
        // Passing best shortens the reach after each hit. On an exact tie the later collider wins.
        if (c->Raycast(ray, h, best)) {
            best = h.distance;
            hit = h;
            found = true;
        }
    }
    return found;
}

bool Physics::Linecast(Vector3 from, Vector3 to, RaycastHit& hit, uint32_t layerMask) {
    Vector3 d = to - from;
    return Raycast({from, d}, hit, d.Length(), layerMask);
}

bool Physics::Linecast(Vector3 from, Vector3 to, uint32_t layerMask) {
    RaycastHit h;
    return Linecast(from, to, h, layerMask);
}

}  // namespace engine
