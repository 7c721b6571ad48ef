/*
 * Turns the world's renderers into sorted draw items, and its cameras into passes for one frame.
 * BuildFrame orders the usable cameras by depth and gives each its view values, its videos and its
 * own BuildDrawList result. For a list, Draws filters by state and layer mask, ToItem picks the
 * tint by kind, and MakeItem copies the transform and sorting values. Items and passes also keep
 * plain pointers to renderers, cameras and videos, so those must outlive the lists.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/World.h"

namespace engine {

namespace {

bool Draws(const Renderer& r, const Camera& cam) {
    if (!r.enabled() || !r.sceneObject().activeInHierarchy()) return false;
    // Checked before the shift below, since shifting a 32-bit mask by a negative count or by 32
    // and more is undefined.
    if (r.layer < 0 || r.layer > 31) return false;
    return (cam.cullingMask >> r.layer) & 1u;
}

DrawItem MakeItem(const Renderer& r, DrawKind kind, Color color) {
    DrawItem it;
    it.kind = kind;
    it.renderer = &r;
    const Transform& t = r.transform();
    it.position = t.position();
    const Quaternion q = t.rotation();
    // Unturned (most of a scene): its roll is 0 (a roll of -0 comes only from a z of -0).
    const bool unturned = q.x == 0 && q.y == 0 && q.z == 0 && !std::signbit(q.z) && q.w == 1;
    const float z = unturned ? 0.0f : q.EulerAngles().z;
    // Brings the roll from 0..360 to a signed angle: 350 becomes -10, while 180 stays 180.
    it.rotationZ = z > 180 ? z - 360 : z;
    it.scale = t.lossyScale();
    it.color = color;
    it.sortingLayer = SortingLayers::IndexOf(r.sortingLayerName);
    it.sortingOrder = r.sortingOrder;
    return it;
}

bool ToItem(const Renderer& r, DrawItem& out) {
    Color tint = Color::White();  // particles carry their own colours
    // The casts are unchecked, so drawKind() must agree with the renderer's real class.
    switch (r.drawKind()) {
        case DrawKind::Sprite:
            tint = static_cast<const SpriteRenderer&>(r).color;
            break;
        case DrawKind::Text:
            tint = static_cast<const TextMesh&>(r).color;
            break;
        case DrawKind::Particles:
            break;
        case DrawKind::Line:
            tint = static_cast<const LineRenderer&>(r).color;
            break;
        case DrawKind::Mesh: {
            auto& m = static_cast<const MeshRenderer&>(r);
            if (!m.mesh()) return false;  // nothing to draw
            tint = m.color;
            break;
        }
    }
    out = MakeItem(r, r.drawKind(), tint);
    return true;
}

}  // namespace

std::vector<DrawItem> BuildDrawList(const World& world, const Camera* camera) {
    std::vector<DrawItem> items;
    // Reached through the overload without a camera when Camera::main() finds none.
    if (!camera) return items;
    items.reserve(Renderer::all().size());
    for (const Renderer* r : Renderer::all()) {
        DrawItem it;
        // ToItem comes last, so transforms and sorting layers are worked out only for renderers
        // this camera draws.
        if (&r->sceneObject().world() == &world && Draws(*r, *camera) && ToItem(*r, it)) items.push_back(it);
    }
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // Compared left to right: layer 0, order 5, index 12 comes before layer 0, order 6, index
        // 3. The creation index settles ties, which std::sort alone would leave in no fixed order.
        return std::tuple(a.sortingLayer, a.sortingOrder, a.renderer->creationIndex()) <
               std::tuple(b.sortingLayer, b.sortingOrder, b.renderer->creationIndex());
    });
    return items;
}

std::vector<DrawItem> BuildDrawList(const World& world) {
    return BuildDrawList(world, Camera::main());
}

std::vector<CameraPass> BuildFrame(const World& world) {
    std::vector<Camera*> cams = Camera::allCameras();
    // Stable, so cameras of equal depth stay in creation order.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<const VideoPlayer*> videos;
    for (const VideoPlayer* v : VideoPlayer::all())
        if (&v->sceneObject().world() == &world && v->isActiveAndEnabled() && !v->clip.empty())
            videos.push_back(v);
    const Camera* mainCam = Camera::main();

    std::vector<CameraPass> passes;
    for (const Camera* c : cams) {
        CameraPass p;
        p.camera = c;
        p.pixelRect = c->pixelRect();
        p.orthographicSize = c->orthographicSize;
        p.position = c->transform().position();
        float z = c->transform().rotation().EulerAngles().z;
        p.rotationZ = z > 180 ? z - 360 : z;
        p.clearFlags = c->clearFlags;
        p.backgroundColor = c->backgroundColor;
        for (const VideoPlayer* v : videos) {
            // A video without a target goes to the main camera. If its target is not among the
            // usable cameras, or there is no main camera, it matches no pass and is left out.
            const Camera* target = v->targetCamera ? v->targetCamera.get() : mainCam;
            if (target == c) p.videos.push_back(v);
        }
        // Built per camera because each has its own culling mask; a renderer seen by two cameras
        // appears in both passes.
        p.items = BuildDrawList(world, c);
        passes.push_back(std::move(p));
    }
    return passes;
}

}  // namespace engine
