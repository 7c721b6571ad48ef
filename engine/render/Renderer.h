// The part every world-space drawable shares: on/off, the drawing order and the layer a
// camera's culling mask selects. Draw order (see DrawList.h): sorting layer, then sorting
// order, then creation order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"

namespace engine {

// The project's sorting layers, back to front. "Default" always exists; a renderer naming a
// layer that is not defined draws in "Default" (and that is logged once per name).
class SortingLayers {
  public:
    // Replaces the list; "Default" is added at the front when missing.
    static void Define(std::vector<std::string> backToFront);
    static const std::vector<std::string>& names();
    // Position of the layer in the list (the draw order of the layer).
    static int IndexOf(const std::string& name);
    // Back to just "Default" (tests).
    static void Reset();
};

// What kind of drawing a renderer makes (each back end has one way to draw each kind).
enum class DrawKind { Sprite, Text, Particles, Line, Mesh };

// Renderers are made through SceneObject::AddComponent; the draw list finds them in a
// registry kept by their constructor and destructor, in creation order.
class Renderer : public Behaviour {
  public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    virtual DrawKind drawKind() const = 0;
    // Every renderer alive, in creation order.
    static const std::vector<Renderer*>& all();

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // 0..31, tested against Camera::cullingMask.
    int layer = 0;

    // Where the drawing lies in world units (axis-aligned around the drawn shape).
    virtual Bounds bounds() const = 0;

    // Creation order across all renderers: the last tie-breaker of the draw order.
    uint64_t creationIndex() const { return creationIndex_; }

  private:
    uint64_t creationIndex_;
};

// The world box around the local rectangle [lo, hi] (z = 0) carried through `t`.
Bounds LocalRectToWorldBounds(const Transform& t, Vector2 lo, Vector2 hi);

}  // namespace engine
