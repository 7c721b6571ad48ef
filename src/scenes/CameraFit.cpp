/*
 * Works out, from the camera's present position, orthographic size and aspect, where a scene
 * object must stand and how large it must be. Each result is computed from scratch with the
 * object's own z kept, so nothing drifts as the camera eases. Without a camera the placing is
 * skipped.
 */
#include "scenes/CameraFit.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace harfriz {

namespace {
engine::Camera* Resolve(const engine::Ref<engine::Camera>& cam) {
    return cam ? cam.get() : engine::Camera::main();
}
}  // namespace

void CameraBackdrop::Fit() {
    engine::Camera* c = Resolve(cam);
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite) return;
    sprite->SetEnabled(!sprite->sprite.empty());
    if (!c || artAspect <= 0) return;
    const float h = 2 * c->orthographicSize;
    const float w = h * c->aspect();
    // A view wider than the art takes the view's width, a narrower one its height. With art half
    // as wide as high, a 10 by 10 view gives a sprite of 10 by 20.
    sprite->size = w / h > artAspect ? engine::Vector2{w, w / artAspect} : engine::Vector2{h * artAspect, h};
    const engine::Vector3 at = c->transform().position();
    transform().SetPosition({at.x, at.y, transform().position().z});
}

void CameraGround::Fit() {
    engine::Camera* c = Resolve(cam);
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!c || !sprite) return;
    constexpr float kPast = 0.5f;  // past the edges, so no seam shows
    const engine::Vector3 at = c->transform().position();
    const float bottom = at.y - c->orthographicSize - kPast;
    const float w = 2 * c->orthographicSize * c->aspect() + 2 * kPast;
    // If the view has risen above `top`, the band shrinks to the 0.5 strip lying just under the
    // view's bottom edge, so its height never turns negative.
    const float h = std::max(kPast, top - bottom);
    sprite->size = {w, h};
    transform().SetPosition({at.x, bottom + h / 2, transform().position().z});
}

void ViewportAnchor::Place() {
    engine::Camera* c = Resolve(cam);
    if (!c) return;
    const float depth = transform().position().z - c->transform().position().z;
    engine::Vector3 p = c->ViewportToWorldPoint({viewport.x, viewport.y, depth});
    transform().SetPosition({p.x, p.y, transform().position().z});
    // Zooming out from 8.5 to 17 doubles the world scale, which cancels the halved size on the
    // screen.
    const float s = referenceSize > 0 ? c->orthographicSize / referenceSize : 1;
    transform().SetLocalScale(baseScale * s);
}

void UiAnchor::Place() {
    engine::Camera* c = Resolve(cam);
    engine::ui::RectTransform* r = target.get();
    if (!c || !r) return;
    const engine::Rect screen = r->GetWorldRect();
    const float depth = transform().position().z - c->transform().position().z;
    engine::Vector3 p =
        c->ScreenToWorldPoint({screen.x + screen.width / 2, screen.y + screen.height / 2, depth});
    transform().SetPosition({p.x, p.y, transform().position().z});
}

}  // namespace harfriz
