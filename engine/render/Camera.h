// An orthographic camera. It looks along its local +z from its position: a camera at
// z = -10 sees the plane z = 0 at a distance of 10. Its view is 2 × orthographicSize world
// units high and aspect() times that wide, centred on the camera.
//
// Coordinates:
//   screen   — pixels, origin at the bottom-left of the screen, y up (as Input reports);
//              z = distance in front of the camera in world units
//   viewport — 0..1 across the camera's own rectangle, origin bottom-left; z as above
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Behaviour {
  public:
    Camera();
    ~Camera() override;

    // Half the view height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw in increasing depth; a later one draws over an earlier one.
    float depth = 0;
    // Renderer layers this camera draws (bit n = layer n).
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The part of the screen drawn into, in 0..1 of the screen.
    Rect rect{0, 0, 1, 1};

    // The first enabled camera on an active object tagged "MainCamera", else the first
    // enabled camera on an active object; null when there is none. Creation order.
    static Camera* main();
    // Every enabled camera on an active object, in creation order.
    static std::vector<Camera*> allCameras();

    // The camera's rectangle in screen pixels (from Screen::width()/height()).
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    // Width over height of pixelRect() (1 for an empty rectangle).
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
};

}  // namespace engine
