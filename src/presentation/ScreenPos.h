// Pins an object to a viewport position of the UI camera (x and/or y; z is never changed).
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace harfriz {

class ScreenPos : public engine::Behaviour {
  public:
    bool xEnabled = true;
    bool yEnabled = true;
    float x = 0, y = 0;  // viewport coordinates 0..1 of the anchor
    bool updateEachFrame = false;
    // When not set, the camera of the object tagged "UICamera".
    engine::Ref<engine::Camera> UICamera;

    void Locate();
    void Start() override;
    void Update() override;
};

// Sets a renderer's drawing order when it starts.
class SortLayer : public engine::Behaviour {
  public:
    int orderInLayer = 0;
    // When not set, the renderer on the same object.
    engine::Ref<engine::Renderer> renderer;

    engine::Renderer* GetRederer();
    void Start() override;
};

}  // namespace harfriz
