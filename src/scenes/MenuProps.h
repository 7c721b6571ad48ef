// Scene helpers of the menu's props: a wrap that keeps drifting props in a box, and the
// render layers that keep the home page's props and the map apart (each camera draws one).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace harfriz {

inline constexpr int kHomeLayer = 1;
inline constexpr int kMapLayer = 2;

// Gives `o` a sprite of `art` at `size` world units, drawn at sorting order `order`.
engine::SpriteRenderer* PropSprite(engine::SceneObject* o, const char* art, engine::Vector2 size, int order);

// Puts every renderer in the tree on `layer`.
void SetLayer(engine::SceneObject& root, int layer);

// When its object leaves [min, max] (x, y; world, or local with `local`), it comes back in
// at the far side, or at resetX / resetY when those are set.
class WrapAround : public engine::Behaviour {
  public:
    engine::Vector2 min{-10, -10}, max{10, 10};
    bool local = false;
    float resetX = kUnset, resetY = kUnset;
    static constexpr float kUnset = -1e9f;

    void LateUpdate() override;
};

}  // namespace harfriz
