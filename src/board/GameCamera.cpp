#include "board/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "board/WordCell.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace harfriz {

using engine::Vector3;

void GameCamera::OnCreate() {
    if (!cam) cam = GetComponent<engine::Camera>();
    p = this;
}

void GameCamera::OnDestroy() {
    if (p == this) p = nullptr;
}

void GameCamera::Update() {
    Locate(false);
}

float GameCamera::TargetSize(float xmin, float xmax, float aspect) {
    // An empty board has xmax - xmin = -inf, which leaves the minimum.
    return std::max((xmax - xmin) / aspect / 2 + 5, 8.5f);
}

float GameCamera::CeilingSize(float topRow) const {
    // The view's floor is (kHeightOverSize - 1) x size below row 0, so the ceiling stands at
    // size x (2 ceilingY + kHeightOverSize - 1) - ceilingDepth.
    const float perSize = 2 * ceilingY + kHeightOverSize - 1;
    if (ceilingY <= 0 || perSize <= 0 || topRow < 0) return 0;
    return (topRow + 0.5f + ceilingDepth) / perSize;
}

void GameCamera::Locate(bool) {
    engine::Camera* c = cam.get();
    if (!c) return;
    // The camera's own part of the screen: all of it, or what a banner leaves.
    const engine::Rect view = c->pixelRect();
    const float w = view.width, h = view.height;
    const float aspect = std::min(h > 0 ? w / h : 1.0f, kPlayColumnAspect);
    const engine::Vector2 bound = WordCell::GetBound();
    const float centre = (bound.x + bound.y) / 2;
    const float target = std::max(TargetSize(bound.x, bound.y, aspect), CeilingSize(WordCell::GetTop()));
    const float t = std::min(speed * engine::Time::Delta(), 1.0f);

    engine::Transform& tr = c->transform();
    Vector3 pos = tr.position();
    if (centre != 0) pos.x = engine::Mathf::LerpUnclamped(pos.x, centre, t);
    // The height follows the size before this frame's easing step.
    tr.SetPosition({pos.x, kHeightOverSize * c->orthographicSize, pos.z});
    c->orthographicSize = engine::Mathf::LerpUnclamped(c->orthographicSize, target, t);

    if (engine::SceneObject* root = wordPacksRoot.get()) {
        // The answer lines fill a 9:16 screen's width; a narrower one (a tall phone) shrinks
        // them with its width, or the lines would run off both sides.
        const float narrower = std::min(1.0f, aspect / kPlayColumnAspect);
        float s = c->orthographicSize / 6.8f * narrower;
        root->transform().SetLocalScale({s, s, s});
        root->transform().SetPosition(
            c->ScreenToWorldPoint({std::floor(view.x + w / 2), view.y + h * yPosition, 10}));
    }
}

}  // namespace harfriz
