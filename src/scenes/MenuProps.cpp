/*
 * Attaches sprites, assigns render layers across whole object trees, and runs the late-update step
 * that puts a drifting prop back into its box.
 */
#include "scenes/MenuProps.h"

#include "engine/render/Renderer.h"

namespace harfriz {

engine::SpriteRenderer* PropSprite(engine::SceneObject* o, const char* art, engine::Vector2 size, int order) {
    auto* s = o->AddComponent<engine::SpriteRenderer>(art);
    s->size = size;
    s->sortingOrder = order;
    return s;
}

void SetLayer(engine::SceneObject& root, int layer) {
    for (engine::Renderer* r : root.GetComponentsInChildren<engine::Renderer>(true)) r->layer = layer;
}

void WrapAround::LateUpdate() {
    engine::Transform& t = transform();
    engine::Vector3 p = local ? t.localPosition() : t.position();
    bool moved = false;
    if (p.x > max.x || p.x < min.x) {
        // In the default box x = 10.3 becomes -10, unless resetX is set. An object outside on both
        // axes is handled for x first; without resetY, its y waits for the next frame.
        p.x = resetX != kUnset ? resetX : (p.x > max.x ? min.x : max.x);
        if (resetY != kUnset) p.y = resetY;
        moved = true;
    } else if (p.y > max.y || p.y < min.y) {
        p.y = resetY != kUnset ? resetY : (p.y > max.y ? min.y : max.y);
        if (resetX != kUnset) p.x = resetX;
        moved = true;
    }
    if (!moved) return;
    if (local)
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
}

}  // namespace harfriz
