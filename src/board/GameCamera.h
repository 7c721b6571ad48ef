// Screen fitting of the game scene: GameCamera eases the orthographic camera toward the
// board's extent every frame and keeps the answer list at a fixed place near the top of
// the camera's view (the screen, or what a banner leaves of it) at a constant on-screen size.
#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"

namespace harfriz {

class GameCamera : public engine::Behaviour {
public:
    static inline GameCamera* p = nullptr;
    engine::Ref<engine::Camera> cam;
    float speed = 5;       // easing rate per second
    float floorY = 0;      // carried, not used
    float yPosition = 0.88f;  // the answer list's height, as a fraction of the camera's view height
    engine::Ref<engine::SceneObject> wordPacksRoot;

    // Screens wider than this (width / height) play in a centred portrait column of the full
    // height: the board is framed for the column's width, the heads-up display and the board's
    // windows keep to it, and the backdrop fills the sides. Phone screens are never wider.
    static constexpr float kPlayColumnAspect = 9.0f / 16.0f;

    // One framing step; `changeSize` does not change what it does.
    void Locate(bool changeSize);
    // The orthographic half-height that shows the board between xmin and xmax on a screen of
    // the given aspect (width / height): the half width plus a margin of 5, at least 8.5.
    static float TargetSize(float xmin, float xmax, float aspect);

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace harfriz
