/*
 * Casts rays and segments against a mesh by trying its triangles in turn and keeping the closest
 * hit. Linecast turns its segment into a ray limited to the segment's length, so Raycast holds all
 * the geometry. The caller's hit is written only when a triangle is accepted.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

namespace engine {

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!sharedMesh) return false;
    const Mesh& m = *sharedMesh;
    float dirLen = ray.direction.Length();
    if (dirLen < 1e-12f) return false;
    // With a unit direction, dist below comes out in world units and can be compared with
    // maxDistance.
    const Vector3 d = ray.direction / dirLen;
    const Transform& t = transform();
    const int n = static_cast<int>(m.vertices.size());

    // Moller-Trumbore against every triangle, in world space (so any scale or rotation of
    // the object is honoured); the nearest hit wins.
    bool found = false;
    float best = maxDistance;
    // One or two leftover indices are ignored: seven indices make two triangles.
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        int ia = m.triangles[i], ib = m.triangles[i + 1], ic = m.triangles[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        Vector3 a = t.TransformPoint(m.vertices[ia]);
        Vector3 b = t.TransformPoint(m.vertices[ib]);
        Vector3 c = t.TransformPoint(m.vertices[ic]);
        Vector3 e1 = b - a, e2 = c - a;
        Vector3 p = Vector3::Cross(d, e2);
        float det = Vector3::Dot(e1, p);
        float scale = e1.Length() * e2.Length();
        // The tolerance grows with the edge lengths, so a small triangle is not mistaken for a
        // parallel one.
        if (std::fabs(det) <= 1e-9f * scale || scale == 0) continue;  // parallel or degenerate
        float inv = 1.0f / det;
        Vector3 s = ray.origin - a;
        float u = Vector3::Dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        Vector3 q = Vector3::Cross(s, e1);
        float v = Vector3::Dot(d, q) * inv;
        // u and v are the weights of b and c, and a gets the rest. With u = 0.7 and v = 0.5 the
        // rest is negative, so the point lies outside.
        if (v < 0 || u + v > 1) continue;
        float dist = Vector3::Dot(e2, q) * inv;
        // A hit at exactly maxDistance still counts.
        if (dist < 0 || dist > best || (found && dist == best)) continue;  // ties keep the first
        best = dist;
        found = true;
        hit.distance = dist;
        hit.point = ray.origin + d * dist;
        hit.triangleIndex = static_cast<int>(i / 3);
        hit.barycentric = {1 - u - v, u, v};
        Vector3 nrm = Vector3::Cross(e1, e2).Normalized();
        hit.normal = Vector3::Dot(nrm, d) > 0 ? -nrm : nrm;
        hit.collider = const_cast<MeshCollider*>(this);
    }
    return found;
}

bool MeshCollider::Linecast(Vector3 from, Vector3 to, RaycastHit& hit) const {
    Vector3 d = to - from;
    // A segment of zero length never hits, because Raycast rejects a zero direction.
    return Raycast({from, d}, hit, d.Length());
}

}  // namespace engine
