/*
 * Fills in what can be derived from a mesh's vertex and triangle lists, and checks that those
 * lists agree. Normals and the box are stored results: editing vertices leaves both stale until
 * the two recalculate methods run again. Validation changes nothing and reports the first problem
 * it meets.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    const int n = static_cast<int>(vertices.size());
    // Testing t + 2 drops an incomplete last triangle: with 4 indices, t = 0 passes and t = 3
    // stops, since 5 is not below 4.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // Validate() names these
        Vector3 face = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vector3& v : normals) v = v.Normalized();
}

void Mesh::RecalculateBounds() {
    bounds_ = Bounds::Around(vertices.begin(), vertices.end());
}

std::string Mesh::Validate() const {
    if (triangles.size() % 3 != 0)
        return "the triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
    // The negative test must come first, because the cast to size_t would turn -1 into a huge
    // number.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
            return "triangle index " + std::to_string(i) + " is " + std::to_string(triangles[i]) +
                   " but there are " + std::to_string(vertices.size()) + " vertices";
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y) || !std::isfinite(vertices[i].z))
            return "vertex " + std::to_string(i) + " is not a finite point";
    struct Channel {
        const char* name;
        size_t size;
    };
    for (Channel ch : {Channel{"normals", normals.size()}, Channel{"uv", uv.size()},
                       Channel{"uv2", uv2.size()}, Channel{"uv3", uv3.size()}})
        if (ch.size != 0 && ch.size != vertices.size())
            return std::string(ch.name) + " has " + std::to_string(ch.size) + " entries for " +
                   std::to_string(vertices.size()) + " vertices";
    return {};
}

// The name survives.
void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    normals.clear();
    uv.clear();
    uv2.clear();
    uv3.clear();
    bounds_ = {};
}

}  // namespace engine
