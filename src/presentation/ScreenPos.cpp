/*
 * Places an object at a camera's viewport point and, separately, applies a renderer's sorting
 * order at start.
 */
#include "presentation/ScreenPos.h"

#include "engine/runtime/Engine.h"

namespace harfriz {

void ScreenPos::Start() {
    Locate();
}

void ScreenPos::Update() {
    if (updateEachFrame) Locate();
}

void ScreenPos::Locate() {
    // An empty reference is looked up again on each call, so a camera that appears later is still
    // found.
    if (!UICamera) {
        if (engine::SceneObject* o = engine::Engine::Get().world().FindWithTag("UICamera"))
            UICamera = o->GetComponent<engine::Camera>();
    }
    engine::Camera* c = UICamera.get();
    if (!c) return;
    // Depth = minus the camera's z: the plane z = 0 for a camera on the negative z axis.
    engine::Vector3 w = c->ViewportToWorldPoint({x, y, -c->transform().position().z});
    // Starting from the current position preserves z and any disabled axis.
    engine::Vector3 pos = transform().position();
    if (xEnabled) pos.x = w.x;
    if (yEnabled) pos.y = w.y;
    transform().SetPosition(pos);
}

engine::Renderer* SortLayer::GetRederer() {
    if (!renderer) renderer = GetComponent<engine::Renderer>();
    return renderer.get();
}

void SortLayer::Start() {
    if (engine::Renderer* r = GetRederer()) r->sortingOrder = orderInLayer;
}

}  // namespace harfriz
