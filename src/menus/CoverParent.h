// Keeps a backdrop at the art's own proportions whatever the window's shape: its rectangle
// is the smallest of that aspect that covers its parent's, centred on it, and the window cuts
// off what sticks out. A backdrop stretched to fill a landscape window instead shows its
// round tiles as wide ovals.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace harfriz {

class CoverParent : public engine::Behaviour {
  public:
    // The art's width over its height.
    float aspect = 1080.0f / 1920.0f;

    // The size that covers `parent` at `aspect` (both sides at least the parent's).
    static engine::Vector2 CoverSize(engine::Vector2 parent, float aspect);

    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    void Fit();
};

}  // namespace harfriz
