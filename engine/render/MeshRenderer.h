// Draws the mesh of the object's MeshFilter with a texture and a tint.
#pragma once

#include <string>

#include "engine/anim/ColorTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer, public ColorTarget {
  public:
    // Texture (art asset path), sampled with the mesh's first uv channel plus textureOffset.
    // The texture repeats: each triangle is drawn from the tile its lowest u and v fall in, so
    // a triangle should span at most one tile in each direction.
    std::string material;
    Vector2 textureOffset{0, 0};
    Color color = Color::White();

    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    // The filter's mesh, or null.
    const Mesh* mesh() const;
    // The mesh's box carried through the object's transform (zero box without a mesh).
    DrawKind drawKind() const override { return DrawKind::Mesh; }
    Bounds bounds() const override;
};

}  // namespace engine
