// Small self-running behaviours that decorate the menu and game scenes: drifting, spinning
// and swaying props, a scrolling texture, sprites whose transparency or tilt follows their
// position, a text colour driver and props that play their animation now and then. They
// take every parameter from the scene. The greeting character and the rope are in
// GrandMother.h and Rope.h.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Renderer;
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace harfriz {

// The coordinate space a move is expressed in: the world's axes or the object's own.
enum class Space { World = 0, Self = 1 };

// Moves its object by `speed` units per second.
class AnimMove : public engine::Behaviour {
  public:
    engine::Vector3 speed{};
    Space space = Space::World;
    void Update() override;
};

// Scrolls the main texture of a mesh or line renderer by `speed` texture units per second
// (physics steps), each component wrapped into 0 … 1.
class AnimTools_MaterialOffset : public engine::Behaviour {
  public:
    engine::Vector2 speed{};
    engine::Vector2 offset{};
    engine::Ref<engine::Renderer> renderer;  // this object's mesh or line renderer when unset
    void Start() override;
    void FixedUpdate() override;
};

// Turns its object by `speed` degrees per second (Euler angles, local or world); with
// `rndSeed` it starts at a random phase.
class AnimTools_Rotation : public engine::Behaviour {
  public:
    engine::Vector3 speed{};
    bool local = false;
    bool rndSeed = false;
    void Start() override;
    void Update() override;

  private:
    void Turn(engine::Vector3 by);
};

// Sways a tree: the body rolls around its rest angle, the head around its own and breathes
// a little in width. Runs every second frame; trees at different x sway out of step.
class AnimTools_Tree : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> body, head;
    float power = 0;
    float speed = 0;
    engine::Vector3 rot{}, fHeadrot{}, fPos{};
    int i = 0;
    void Start() override;
    void Update() override;
};

// Keeps its object on the world position of `parentTransform` (after all frame updates).
class Constrain : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> parentTransform;
    bool pos = false;
    bool rot = false;  // not used
    void LateUpdate() override;
};

// Sprite alpha from the object's local y: areaX is the input range, outData the alpha range.
class PosToAlpha : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Vector2 areaX{};
    engine::Vector2 outData{};
    void LateUpdate() override;
};

// Roll from the object's local x: `intensity` degrees per unit.
class PosToRot : public engine::Behaviour {
  public:
    float intensity = 0;
    void LateUpdate() override;
};

// Drives a 3D text's colour and its child shadow's alpha (the shadow keeps its own RGB).
class TextColorAnim : public engine::Behaviour {
  public:
    engine::Ref<engine::TextMesh> tm, shadow;
    engine::Color color = engine::Color::White();
    float shadowAlpha = 1;
    void Start() override;
    void LateUpdate() override;
};

// Plays the object's default animation every 2 … 7 s (random), stopping any other clip.
class MenuAnimationItem : public engine::Behaviour {
  public:
    void Start() override;

  private:
    engine::Routine Loop();
};

}  // namespace harfriz
