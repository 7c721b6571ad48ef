// Scene pieces that follow the game camera as it eases to the board: a backdrop that always
// covers the view, and world objects pinned to a point of the screen at a constant on-screen
// size (the current word). Both run after the camera has moved for the frame.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine::ui {
class RectTransform;
}

namespace harfriz {

// Keeps the sprite on this object centred on the camera and large enough to cover its whole
// view with the art's aspect kept (the overflow is cut off at the sides or the top and bottom).
// A layer without art is not drawn at all: a full-screen rectangle costs a software renderer
// as much as a picture.
class CameraBackdrop : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> cam;      // the main camera when empty
    float artAspect = 1080.0f / 1920.0f;  // width / height of the art

    void Fit();
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

// A ground band under a scene's props: its sprite spans the camera's whole view from side to
// side and from `top` (world y) down past the view's bottom edge, whatever the window's
// shape, so the props never float over sky in a wide or a tall window.
class CameraGround : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> cam;  // the main camera when empty
    float top = 0;

    void Fit();
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }
};

// Keeps this object at a viewport point of the camera (z unchanged), scaled by the camera's
// orthographic size over `referenceSize`, so it keeps its place and size on the screen.
class ViewportAnchor : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> cam;  // the main camera when empty
    engine::Vector2 viewport{0.5f, 0.5f};
    float referenceSize = 8.5f;  // the size at which the object has its own scale
    engine::Vector3 baseScale{1, 1, 1};

    void Place();
    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
};

// Keeps this world object (z unchanged) on the point the camera sees behind the centre of a
// UI rectangle, so world things can fly to a heads-up control.
class UiAnchor : public engine::Behaviour {
  public:
    engine::Ref<engine::Camera> cam;  // the main camera when empty
    engine::Ref<engine::ui::RectTransform> target;

    void Place();
    void Start() override { Place(); }
    void LateUpdate() override { Place(); }
};

}  // namespace harfriz
