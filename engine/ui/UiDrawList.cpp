#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCollect.h"
#include "engine/ui/VerticalLayout.h"

namespace engine::ui {

Rect IntersectRects(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace detail {

// Carried down the tree: each parent's rectangle, so no rectangle is worked out twice.
struct UiWalker::State {
    int order;
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
    Rect parentLocal;
    // The parent's world rotation (Transform::rotation() is the parents' product top down, so
    // carrying it gives the same quaternion); none above the walk's root transform.
    bool rotated;
    Quaternion parentRotation;
};

namespace {
Rect WorldRect(const RectTransform& rt, Vector2 size, Vector2& pivotOut) {
    const Transform& t = rt.transform();
    Vector3 p = t.position();
    Vector3 ls = t.lossyScale();
    float w = std::fabs(size.x * ls.x), h = std::fabs(size.y * ls.y);
    float px = ls.x < 0 ? 1 - rt.pivot().x : rt.pivot().x;
    float py = ls.y < 0 ? 1 - rt.pivot().y : rt.pivot().y;
    pivotOut = p.xy();
    return {p.x - px * w, p.y - py * h, w, h};
}
}  // namespace

void UiWalker::Walk(Transform& t, State s, std::vector<CollectedGraphic>& out) {
    SceneObject& o = t.sceneObject();
    if (!o.activeInHierarchy()) return;
    if (RectTransform* rt = o.GetComponent<RectTransform>()) {
        const RectTransform::Parts& parts = rt->parts();
        Vector2 pivot{};
        Vector2 size = rt->SizeGiven(s.parentLocal);
        Rect world = WorldRect(*rt, size, pivot);
        if (parts.group && parts.group->enabled()) {
            s.alpha *= Mathf::Clamp01(parts.group->alpha);
            s.blocks = s.blocks && parts.group->blocksRaycasts;
        }
        if (parts.mask && parts.mask->enabled()) {
            s.clip = s.clipped ? IntersectRects(s.clip, world) : world;
            s.clipped = true;
        }
        float rot = 0;
        bool rotationKnown = false;
        for (Graphic* g : parts.graphics) {
            if (!g->enabled()) continue;
            if (!rotationKnown) {
                const Quaternion q = s.rotated ? s.parentRotation * t.localRotation() : t.localRotation();
                // Unturned (the usual case): its Euler angles are 0.
                if (q.x != 0 || q.y != 0 || q.z != 0 || std::signbit(q.z) || q.w != 1) {
                    rot = q.EulerAngles().z;
                    rot = rot > 180 ? rot - 360 : rot;
                    if (std::fabs(rot) < 1e-4f) rot = 0;
                }
                rotationKnown = true;
            }
            out.push_back({g, rt, world, pivot, rot, s.order, s.alpha, s.blocks, s.clipped, s.clip, size});
        }
        s.parentLocal = {-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
    }
    if (t.children().empty()) return;
    s.parentRotation = s.rotated ? s.parentRotation * t.localRotation() : t.localRotation();
    s.rotated = true;
    for (Transform* child : t.children()) Walk(*child, s, out);
}

void UiWalker::CollectLayouts(Transform& t, std::vector<VerticalLayout*>& out) {
    if (!t.sceneObject().activeInHierarchy()) return;
    if (auto* rt = t.sceneObject().GetComponent<RectTransform>())
        if (VerticalLayout* l = rt->parts().layout; l && l->enabled()) out.push_back(l);
    for (Transform* c : t.children()) CollectLayouts(*c, out);
}

}  // namespace detail

bool ContainsPoint(const CollectedGraphic& g, Vector2 p) {
    const Rect& r = g.screenRect;
    if (r.width <= 0 || r.height <= 0) return false;
    if (g.rotation != 0) {
        // Turn the point back around the pivot instead of turning the rectangle.
        float rad = -g.rotation * kDeg2Rad;
        float c = std::cos(rad), s = std::sin(rad);
        Vector2 d = p - g.pivot;
        p = g.pivot + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return r.Contains(p);
}

void CollectGraphics(World& world, std::vector<CollectedGraphic>& out) {
    out.clear();
    Canvas::UpdateAll(world);
    for (Canvas* c : Canvas::RootCanvases(world)) {
        const Transform* above = c->transform().parent();
        detail::UiWalker::Walk(c->transform(),
                               {c->sortingOrder(),
                                1,
                                true,
                                false,
                                {},
                                {},
                                above != nullptr,
                                above ? above->rotation() : Quaternion{}},
                               out);
    }
}

namespace {
// The item for the next entry of the list, its text and vector storage kept from the last
// frame's item there (a frame lists much what the last one did).
UiDrawItem& NextItem(UiDrawList& list, size_t& used) {
    if (used == list.items.size()) {
        ++used;
        return list.items.emplace_back();
    }
    UiDrawItem& item = list.items[used++];
    std::string sprite = std::move(item.sprite), font = std::move(item.font);
    std::vector<TextLine> lines = std::move(item.lines);
    item = UiDrawItem{};
    sprite.clear();
    font.clear();
    item.sprite = std::move(sprite);
    item.font = std::move(font);
    item.lines = std::move(lines);  // emptied or overwritten by the caller
    return item;
}
}  // namespace

void BuildUiDrawList(World& world, UiDrawList& out) {
    std::vector<CollectedGraphic>& graphics = out.collected;
    CollectGraphics(world, graphics);
    size_t used = 0;
    for (const auto& cg : graphics) {
        const Graphic& g = *cg.graphic;
        Transform& t = g.transform();
        const Text* txt = nullptr;
        const Image* img = dynamic_cast<const Image*>(&g);
        if (!img) {
            txt = dynamic_cast<const Text*>(&g);
            if (!txt) continue;  // a graphic kind this list does not know how to draw
        }
        Vector3 ls = t.lossyScale();
        const TextLayout* layout = txt ? &txt->LaidOut(cg.size, std::fabs(ls.y)) : nullptr;
        if (layout && layout->lines.empty()) continue;
        UiDrawItem& item = NextItem(out, used);
        item.graphic = &g;
        item.canvasSortingOrder = cg.canvasSortingOrder;
        item.rect = cg.screenRect;
        item.pivot = cg.pivot;
        item.rotation = cg.rotation;
        Color c = g.color(), tint = g.tint();
        item.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b,
                      c.a * tint.a * Mathf::Clamp01(g.fadeAlpha()) * cg.groupAlpha};
        item.clipped = cg.clipped;
        item.clip = cg.clip;
        if (img) {
            item.kind = UiDrawItem::Kind::Image;
            item.lines.clear();
            item.sprite = img->sprite();
            item.imageType = img->type();
            Vector4 b = img->sliceBorder();
            float k = 1 / img->pixelsPerUnitMultiplier();
            float sx = std::fabs(ls.x) * k, sy = std::fabs(ls.y) * k;
            item.border = {b.x * sx, b.y * sy, b.z * sx, b.w * sy};
            item.fillMethod = img->fillMethod();
            item.fillAmount = img->fillAmount();
            item.fillOrigin = img->fillOrigin();
            item.fillClockwise = img->fillClockwise();
            item.preserveAspect = img->preserveAspect();
        } else {
            item.kind = UiDrawItem::Kind::Text;
            item.font = txt->font();
            item.fontPixelSize = layout->fontSize;
            item.lines = layout->lines;
            for (auto& l : item.lines) {
                l.box.x += item.rect.x;
                l.box.y += item.rect.y;
            }
        }
    }
    out.items.resize(used);
    // The focus ring, over everything: a dark band with a light one inside, seen on any colour.
    if (Rect r; EventSystem::FocusRing(r)) {
        auto ring = [&](Rect box, float width, Color color) {
            const Rect sides[] = {{box.x, box.y, box.width, width},
                                  {box.x, box.y + box.height - width, box.width, width},
                                  {box.x, box.y, width, box.height},
                                  {box.x + box.width - width, box.y, width, box.height}};
            for (const Rect& s : sides) {
                UiDrawItem item;
                item.rect = s;
                item.pivot = {s.x, s.y};
                item.color = color;
                item.canvasSortingOrder = out.items.empty() ? 0 : out.items.back().canvasSortingOrder;
                out.items.push_back(std::move(item));
            }
        };
        ring({r.x - 10, r.y - 10, r.width + 20, r.height + 20}, 7, {0.11f, 0.17f, 0.23f, 1});
        ring({r.x - 4, r.y - 4, r.width + 8, r.height + 8}, 4, {1, 0.9f, 0.47f, 1});
    }
}

UiDrawList BuildUiDrawList(World& world) {
    UiDrawList out;
    BuildUiDrawList(world, out);
    return out;
}

bool LinearFillRegion(const UiDrawItem& item, Rect& screen, Rect& uv) {
    screen = item.rect;
    uv = {0, 0, 1, 1};
    if (item.kind != UiDrawItem::Kind::Image) return false;
    if (item.imageType != ImageType::Filled) return true;
    float a = Mathf::Clamp01(item.fillAmount);
    if (a <= 0) return false;
    const Rect& r = item.rect;
    switch (item.fillMethod) {
        case FillMethod::Horizontal:
            if (item.fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
                screen = {r.x + r.width * (1 - a), r.y, r.width * a, r.height};
                uv = {1 - a, 0, a, 1};
            } else {
                screen = {r.x, r.y, r.width * a, r.height};
                uv = {0, 0, a, 1};
            }
            return true;
        case FillMethod::Vertical:
            if (item.fillOrigin == static_cast<int>(OriginVertical::Top)) {
                screen = {r.x, r.y + r.height * (1 - a), r.width, r.height * a};
                uv = {0, 1 - a, 1, a};
            } else {
                screen = {r.x, r.y, r.width, r.height * a};
                uv = {0, 0, 1, a};
            }
            return true;
        case FillMethod::Radial360:
            return false;
    }
    return false;
}

std::vector<UiVertex> RadialFillTriangles(const UiDrawItem& item) {
    std::vector<UiVertex> out;
    const Rect& r = item.rect;
    float a = Mathf::Clamp01(item.fillAmount);
    if (a <= 0 || r.width <= 0 || r.height <= 0) return out;
    Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    float hw = r.width / 2, hh = r.height / 2;
    // Angles in degrees, counter-clockwise from +x; the fill sweeps from the origin side.
    static const float kStart[] = {-90, 0, 90, 180};  // Bottom, Right, Top, Left
    float start = kStart[std::clamp(item.fillOrigin, 0, 3)];
    float dir = item.fillClockwise ? -1.0f : 1.0f;
    float sweep = 360 * a;

    // The ray at an angle meets the rectangle's edge here.
    auto edgePoint = [&](float deg) {
        float rad = deg * kDeg2Rad;
        float dx = std::cos(rad), dy = std::sin(rad);
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : kFloatMax;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : kFloatMax;
        float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    // Sweep offsets at which the fan must bend: the corners.
    std::vector<float> steps{0};
    float cornerDeg = std::atan2(hh, hw) * kRad2Deg;
    const float corners[] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
    for (float k : corners) {
        float off = std::fmod((k - start) * dir + 720.0f, 360.0f);
        if (off > 1e-4f && off < sweep - 1e-4f) steps.push_back(off);
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());
    auto uvOf = [&](Vector2 p) { return Vector2{(p.x - r.x) / r.width, (p.y - r.y) / r.height}; };
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Vector2 p0 = edgePoint(start + dir * steps[i]);
        Vector2 p1 = edgePoint(start + dir * steps[i + 1]);
        out.push_back({c, {0.5f, 0.5f}});
        out.push_back({p0, uvOf(p0)});
        out.push_back({p1, uvOf(p1)});
    }
    return out;
}

}  // namespace engine::ui
