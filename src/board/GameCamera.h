// Screen fitting of the game scene: GameCamera eases the orthographic camera toward the
// board's extent every frame and keeps the answer list at a fixed place near the top of
// the camera's view (the screen, or what a banner leaves of it) at a constant on-screen size.
// The framing fits the board's width and, where a ceiling is set, its height: two vertical
// words that stack in one column can stand taller than the smallest framing shows under the
// current word.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/render/Camera.h"

namespace harfriz {

class GameCamera : public engine::Behaviour {
  public:
    static inline engine::PerEngine<GameCamera*> p{"GameCamera.p", nullptr};
    engine::Ref<engine::Camera> cam;
    float speed = 5;          // easing rate per second
    float floorY = 0;         // carried, not used
    float yPosition = 0.88f;  // the answer list's height, as a fraction of the camera's view height
    engine::Ref<engine::SceneObject> wordPacksRoot;
    // The board's ceiling: the lowest thing drawn over the board (the current word) stands
    // at this fraction of the camera's view height and reaches `ceilingDepth` world units
    // below that point. The camera grows until the top of the tallest column stays under it.
    // A ceiling of 0 frames the board by its width alone.
    float ceilingY = 0;
    float ceilingDepth = 0;

    // The camera stands this many times its orthographic size above row 0, which keeps the
    // board's floor at 0.15 of the view's height.
    static constexpr float kHeightOverSize = 0.7f;

    // Screens wider than this (width / height) play in a centred portrait column of the full
    // height: the board is framed for the column's width, the heads-up display and the board's
    // windows keep to it, and the backdrop fills the sides. Phone screens are never wider.
    static constexpr float kPlayColumnAspect = 9.0f / 16.0f;

    // One framing step; `changeSize` does not change what it does.
    void Locate(bool changeSize);
    // The orthographic half-height that shows the board between xmin and xmax on a screen of
    // the given aspect (width / height): the half width plus a margin of 5, at least 8.5.
    static float TargetSize(float xmin, float xmax, float aspect);
    // The smallest half-height that keeps a column whose top cell stands on row `topRow`
    // under the ceiling (cells are one unit tall); 0 without a ceiling or a board.
    float CeilingSize(float topRow) const;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace harfriz
