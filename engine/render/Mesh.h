// Triangle mesh data: vertices, one triangle list (three indices per triangle, counter-
// clockwise seen from the front), normals and three texture-coordinate channels. Meshes are
// shared between filters and colliders through std::shared_ptr.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
  public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv, uv2, uv3;

    // Per-vertex normals: the sum of the face normals (cross(b - a, c - a), so weighted by
    // area) of the triangles using the vertex, normalised. Vertices are not welded.
    void RecalculateNormals();
    // The local box around the vertices.
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Empty when the mesh is well formed, else what is wrong: a triangle list that is not a
    // multiple of three, an index out of range, a vertex that is not a finite point, a channel
    // whose length is not the vertex count.
    std::string Validate() const;
    void Clear();

  private:
    Bounds bounds_;
};

}  // namespace engine
