// What a back end draws for the world, in order. Built fresh each frame; the pointers are
// valid until the world changes (draw it, then drop it).
//
// Each camera pass holds the renderers the camera draws (enabled, on active objects, layer
// in the camera's culling mask), back to front: by sorting layer (SortingLayers order),
// then sorting order, then creation order. The UI canvas is not part of it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/VideoPlayer.h"

namespace engine {

class World;

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    const Renderer* renderer = nullptr;
    // The object's world transform.
    Vector3 position;
    float rotationZ = 0;     // degrees, counter-clockwise
    Vector3 scale{1, 1, 1};  // lossy scale; a negative axis mirrors
    Color color;             // the renderer's tint (white for particles: each has its own)
    int sortingLayer = 0;    // index in SortingLayers
    int sortingOrder = 0;

    // The renderer as its own type; null when the kind differs.
    const SpriteRenderer* sprite() const {
        return Is(DrawKind::Sprite) ? static_cast<const SpriteRenderer*>(renderer) : nullptr;
    }
    const TextMesh* text() const {
        return Is(DrawKind::Text) ? static_cast<const TextMesh*>(renderer) : nullptr;
    }
    const ParticleSystem* particles() const {
        return Is(DrawKind::Particles) ? static_cast<const ParticleSystem*>(renderer) : nullptr;
    }
    const LineRenderer* line() const {
        return Is(DrawKind::Line) ? static_cast<const LineRenderer*>(renderer) : nullptr;
    }
    const MeshRenderer* mesh() const {
        return Is(DrawKind::Mesh) ? static_cast<const MeshRenderer*>(renderer) : nullptr;
    }

  private:
    bool Is(DrawKind k) const { return kind == k; }
};

struct CameraPass {
    const Camera* camera = nullptr;
    Rect pixelRect;
    float orthographicSize = 5;
    Vector3 position;     // the camera's world position
    float rotationZ = 0;  // the camera's roll, degrees
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor;
    // Videos shown behind this pass's items, in creation order.
    std::vector<const VideoPlayer*> videos;
    std::vector<DrawItem> items;
};

// The items `camera` draws, back to front (empty without a camera).
std::vector<DrawItem> BuildDrawList(const World& world, const Camera* camera);
// The same through Camera::main().
std::vector<DrawItem> BuildDrawList(const World& world);
// One pass per enabled camera on an active object, by increasing depth (creation order
// among equal depths).
std::vector<CameraPass> BuildFrame(const World& world);

}  // namespace engine
