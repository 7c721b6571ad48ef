#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Context.h"
#include "engine/core/World.h"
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
    // The root canvases in draw order, as of this tree version of this world.
    const World* world = nullptr;
    unsigned long version = 0;
    std::vector<Canvas*> roots;
};
CanvasList& Canvases() {
    return Context::Get().State<CanvasList>();
}
std::vector<Ref<Canvas>>& Registry() {
    return Canvases().all;
}
void NoteChange(const Canvas& c) {
    c.sceneObject().world().NoteTreeChange();
}

Vector2 ScreenSize(Vector2 fallback) {
    // Without a context the reference resolution stands in for the screen, so size queries still
    // work.
    if (!Context::Current()) return fallback;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

void Canvas::SetReferenceResolution(Vector2 r) {
    referenceResolution_ = r;
    NoteChange(*this);
    Refresh();
}

void Canvas::SetMaxAspect(float aspect) {
    maxAspect_ = std::max(0.0f, aspect);
    NoteChange(*this);
    Refresh();
}

void Canvas::SetTopInset(float pixels) {
    pixels = std::max(0.0f, pixels);
    if (pixels == topInset_) return;
    topInset_ = pixels;
    NoteChange(*this);
    Refresh();
}

void Canvas::SetWidthFitsNarrowScreens(bool on) {
    widthFitsNarrow_ = on;
    NoteChange(*this);
    Refresh();
}

void Canvas::SetSortingOrder(int o) {
    if (o == sortingOrder_) return;
    sortingOrder_ = o;
    NoteChange(*this);
}

void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    NoteChange(*this);
    Refresh();
}

Vector2 Canvas::Area() const {
    Vector2 screen = ScreenSize(referenceResolution_);
    // An inset taller than the screen leaves height 0, for which scaleFactor returns 1.
    screen.y = std::max(0.0f, screen.y - topInset_);
    // With maxAspect 0.5, a 1920x1080 screen gives a column 540 pixels wide.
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
    // Dividing by the parent's scale cancels it, so the canvas ends up at the wanted scale under a
    // scaled parent.
    Vector3 ps = t.parent() ? t.parent()->lossyScale() : Vector3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t.SetLocalScale({div(s, ps.x), div(s, ps.y), div(s, ps.z)});
    t.SetRotation(Quaternion::Identity());
    Vector2 screen = ScreenSize(referenceResolution_);
    // The inset is cut from the top, so the centre moves down: height 1920 with inset 120 gives y
    // 900. The x stays at mid-screen, which centres a narrowed column.
    t.SetPosition({screen.x / 2, std::max(0.0f, screen.y - topInset_) / 2, 0});
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    const World& world = sceneObject().world();
    const Vector2 screen = ScreenSize(referenceResolution_);
    if (laidOut_ == world.treeVersion() && screen == laidOutScreen_) {
        // No rectangle has changed, so none would move: only the canvas itself is placed again
        // (it follows the transforms above it).
        Place();
    } else {
        // Taken before the pass: a change the pass itself makes is laid out again next time.
        laidOut_ = world.treeVersion();
        laidOutScreen_ = screen;
        rectTransform().ApplyLayout();
    }
    // Lists run every time: they put back rows that were moved by hand.
    RebuildLayouts(sceneObject(), lists_);
}

void Canvas::OnCreate() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<Canvas>& r) { return !r; });
    reg.push_back(this);
    Canvases().version = 0;
    RequireRect(sceneObject());
    EventSystem::Ensure();
}

void Canvas::LateUpdate() {
    Refresh();
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
    CanvasList& list = Canvases();
    if (list.world == &world && list.version == world.treeVersion()) return list.roots;
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : list.all) {
        Canvas* c = r.get();
        if (c && &c->sceneObject().world() == &world && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    list.world = &world;
    list.version = world.treeVersion();
    list.roots = out;
    return out;
}

void Canvas::UpdateAll(World& world) {
    for (Canvas* c : RootCanvases(world)) c->Refresh();
}

void RebuildLayouts(SceneObject& root) {
    LayoutLists once;
    RebuildLayouts(root, once);
}

void RebuildLayouts(SceneObject& root, LayoutLists& cache) {
    const unsigned long version = root.world().treeVersion();
    if (cache.root != &root || cache.version != version) {
        cache.lists.clear();
        detail::UiWalker::CollectLayouts(root.transform(), cache.lists);
        cache.root = &root;
        cache.version = version;
    }
    // Pre-order lists parents before children; going backwards sizes inner lists first.
    for (auto it = cache.lists.rbegin(); it != cache.lists.rend(); ++it) (*it)->Rebuild();
}

}  // namespace engine::ui
