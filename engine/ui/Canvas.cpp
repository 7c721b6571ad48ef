#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Context.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCollect.h"
#include "engine/ui/VerticalLayout.h"

namespace engine::ui {

namespace {
// Every canvas made, as weak handles: the passes run several times a frame and must not
// search the whole world for canvases each time.
struct CanvasList {
    std::vector<Ref<Canvas>> all;
};
std::vector<Ref<Canvas>>& Registry() {
    return Context::Get().State<CanvasList>().all;
}

Vector2 ScreenSize(Vector2 fallback) {
    if (!Context::Current()) return fallback;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

void Canvas::SetReferenceResolution(Vector2 r) {
    referenceResolution_ = r;
    Refresh();
}

void Canvas::SetMaxAspect(float aspect) {
    maxAspect_ = std::max(0.0f, aspect);
    Refresh();
}

void Canvas::SetTopInset(float pixels) {
    pixels = std::max(0.0f, pixels);
    if (pixels == topInset_) return;
    topInset_ = pixels;
    Refresh();
}

void Canvas::SetWidthFitsNarrowScreens(bool on) {
    widthFitsNarrow_ = on;
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    Refresh();
}

Vector2 Canvas::Area() const {
    Vector2 screen = ScreenSize(referenceResolution_);
    screen.y = std::max(0.0f, screen.y - topInset_);
    if (maxAspect_ > 0 && screen.x > screen.y * maxAspect_) screen.x = screen.y * maxAspect_;
    return screen;
}

float Canvas::scaleFactor() const {
    Vector2 screen = Area();
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
    float logW = std::log2(screen.x / referenceResolution_.x);
    float logH = std::log2(screen.y / referenceResolution_.y);
    if (widthFitsNarrow_ && logW < logH) return screen.x / referenceResolution_.x;
    return std::exp2(Mathf::LerpUnclamped(logW, logH, match_));
}

Vector2 Canvas::size() const {
    return Area() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->sceneObject().GetComponent<Canvas>()) return false;
    return true;
}

RectTransform& Canvas::rectTransform() const {
    return RequireRect(sceneObject());
}

void Canvas::Place() const {
    Transform& t = transform();
    float s = scaleFactor();
    Vector3 ps = t.parent() ? t.parent()->lossyScale() : Vector3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t.SetLocalScale({div(s, ps.x), div(s, ps.y), div(s, ps.z)});
    t.SetRotation(Quaternion::Identity());
    Vector2 screen = ScreenSize(referenceResolution_);
    t.SetPosition({screen.x / 2, std::max(0.0f, screen.y - topInset_) / 2, 0});
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    rectTransform().ApplyLayout();
    RebuildLayouts(sceneObject());
}

void Canvas::OnCreate() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Canvas>& r) { return !r; });
    reg.push_back(this);
    RequireRect(sceneObject());
    EventSystem::Ensure();
}

void Canvas::LateUpdate() {
    Refresh();
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : Registry()) {
        Canvas* c = r.get();
        if (c && &c->sceneObject().world() == &world && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return out;
}

void Canvas::UpdateAll(World& world) {
    for (Canvas* c : RootCanvases(world)) c->Refresh();
}

void RebuildLayouts(SceneObject& root) {
    std::vector<VerticalLayout*> lists;
    detail::UiWalker::CollectLayouts(root.transform(), lists);
    // Pre-order lists parents before children; going backwards sizes inner lists first.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) (*it)->Rebuild();
}

}  // namespace engine::ui
