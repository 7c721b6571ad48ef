// Something with a tint that animation colour tracks can drive: sprites, text meshes,
// UI texts and images implement it, so the animation code needs none of their headers.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class ColorTarget {
  public:
    virtual ~ColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine
