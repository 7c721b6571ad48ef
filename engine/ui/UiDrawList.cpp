/*
 * Flattens the world's canvases into a back-to-front list of images and text lines in screen
 * pixels, and cuts filled images into the shapes a back end draws. CollectGraphics keeps the
 * flattened trees in the engine context and rebuilds them when the world, its tree version or the
 * screen size differs, while placement, alpha and clips are worked out afresh on each call. One
 * forward pass hands group, mask and rotation state from parent to child, relying on parents
 * coming first in the node array. BuildUiDrawList resolves the collected graphics into items that
 * reuse last frame's storage, then appends the focus ring. The two fill helpers work on one
 * finished item.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCollect.h"
#include "engine/ui/VerticalLayout.h"

namespace engine::ui {

// Rectangles that do not meet give a width or height of 0, never a negative one: spans 0..10 and
// 20..30 give x0 = 20, x1 = 10 and so width 0.
Rect IntersectRects(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

namespace detail {

namespace {
// The upright screen rectangle around the object's position; rotation is left out and pivotOut is
// the point to turn it about. A negative scale mirrors the pivot fraction while the size stays
// positive: at x 200, width 100, pivot 0.25 and scale -1, the fraction becomes 0.75 and the
// rectangle spans 125..225.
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

// An active object of a canvas's tree, in the walk's order (parents before children, siblings in
// order), with what its place in the tree decides: its size, its enabled canvas group, mask and
// graphics. Made again only when the world's tree or the screen's size has changed.
struct TreeNode {
    Transform* transform;
    RectTransform* rect;  // null: a plain object between UI objects
    int parent;           // the node of its parent; -1 at a canvas
    int canvas;           // the canvas's index in Tree::canvases
    // Worked out when the tree is built, which is why a new screen size forces a rebuild.
    Vector2 size;
    // Null if absent or disabled when the tree was built; its alpha and blocksRaycasts are still
    // read on every walk.
    CanvasGroup* group;
    RectMask* mask;
    // A half-open range, equal at both ends when the node has no enabled graphics.
    size_t firstGraphic, endGraphic;  // in Tree::graphics
    // Lets the walk skip the rotation product for leaves, whose carried rotation nobody reads.
    bool hasChildren;
};

struct Tree {
    // World, version and screen together are the cache key. Null matches no world, so the first
    // walk always builds.
    const World* world = nullptr;
    unsigned long version = 0;
    Vector2 screen{};
    std::vector<Canvas*> canvases;
    std::vector<TreeNode> nodes;
    std::vector<Graphic*> graphics;
};

// What a node hands down to its children: the look of the groups and masks above, and its world
// rotation (Transform::rotation() is the parents' product top down, so carrying it gives the
// same quaternion).
struct Carried {
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
    // False only at a canvas with no parent, where the local rotation alone is the world rotation;
    // the rotation field is not used then.
    bool rotated;
    Quaternion rotation;
};

// Lives in the engine context between calls, so both the flat tree and the scratch array keep
// their storage.
struct Walked {
    Tree tree;
    std::vector<Carried> carried;
};
}  // namespace

struct UiWalker::Flat {
    // Appends the object and then its subtree, depth first; an inactive object cuts off everything
    // below it. A plain object passes parentLocal on unchanged, so a RectTransform beneath it is
    // sized against the nearest one above.
    static void Add(Tree& tree, Transform& t, int parent, int canvas, const Rect& parentLocal) {
        SceneObject& o = t.sceneObject();
        if (!o.activeInHierarchy()) return;
        TreeNode n{&t,      o.GetComponent<RectTransform>(),
                   parent,  canvas,
                   {},      nullptr,
                   nullptr, 0,
                   0,       !t.children().empty()};
        Rect local = parentLocal;
        n.firstGraphic = n.endGraphic = tree.graphics.size();
        if (RectTransform* rt = n.rect) {
            const RectTransform::Parts& parts = rt->parts();
            n.size = rt->SizeGiven(parentLocal);
            if (parts.group && parts.group->enabled()) n.group = parts.group;
            if (parts.mask && parts.mask->enabled()) n.mask = parts.mask;
            // Added before the children are visited, so one node's graphics stay contiguous and a
            // first/end pair is enough to name them.
            for (Graphic* g : parts.graphics)
                if (g->enabled()) tree.graphics.push_back(g);
            n.endGraphic = tree.graphics.size();
            // The rectangle as the children see it, with the pivot as origin: size 200 x 100 with
            // a centred pivot gives {-100, -50, 200, 100}.
            local = {-rt->pivot().x * n.size.x, -rt->pivot().y * n.size.y, n.size.x, n.size.y};
        }
        // Children get an index, not a pointer, because the node array may move as it grows.
        const int self = static_cast<int>(tree.nodes.size());
        tree.nodes.push_back(n);
        for (Transform* child : t.children()) Add(tree, *child, self, canvas, local);
    }
};

// An inactive object ends the walk for its subtree, but a disabled list only leaves itself out:
// lists below it are still found.
void UiWalker::CollectLayouts(Transform& t, std::vector<VerticalLayout*>& out) {
    if (!t.sceneObject().activeInHierarchy()) return;
    if (auto* rt = t.sceneObject().GetComponent<RectTransform>())
        if (VerticalLayout* l = rt->parts().layout; l && l->enabled()) out.push_back(l);
    for (Transform* c : t.children()) CollectLayouts(*c, out);
}

}  // namespace detail

// Tests the rectangle alone; the clip and blocksRaycasts are not looked at. An empty rectangle
// contains nothing.
bool ContainsPoint(const CollectedGraphic& g, Vector2 p) {
    const Rect& r = g.screenRect;
    if (r.width <= 0 || r.height <= 0) return false;
    if (g.rotation != 0) {
        // Turn the point back around the pivot instead of turning the rectangle.
        float rad = -g.rotation * kDeg2Rad;
        // With a rotation of 90 and the pivot at (100, 100), the point (100, 110) turns back to
        // (110, 100), which is then tested against the upright rectangle.
        float c = std::cos(rad), s = std::sin(rad);
        Vector2 d = p - g.pivot;
        p = g.pivot + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return r.Contains(p);
}

void CollectGraphics(World& world, std::vector<CollectedGraphic>& out) {
    out.clear();
    // Must come first: the sizes and positions read below are those the layout leaves behind.
    Canvas::UpdateAll(world);
    detail::Walked& walked = Context::Get().State<detail::Walked>();
    detail::Tree& tree = walked.tree;
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (tree.world != &world || tree.version != world.treeVersion() || tree.screen != screen) {
        tree.world = &world;
        tree.version = world.treeVersion();
        tree.screen = screen;
        tree.canvases = Canvas::RootCanvases(world);
        tree.nodes.clear();
        tree.graphics.clear();
        for (size_t c = 0; c < tree.canvases.size(); ++c)
            detail::UiWalker::Flat::Add(tree, tree.canvases[c]->transform(), -1, static_cast<int>(c), {});
    }
    std::vector<detail::Carried>& carried = walked.carried;
    // Old entries need no clearing: each is written before a child reads it, since a parent's
    // index is lower than its children's.
    carried.resize(tree.nodes.size());
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
        const detail::TreeNode& n = tree.nodes[i];
        detail::Carried s;
        if (n.parent < 0) {
            // A canvas may sit under an object that is not in the flat tree, so that object's
            // world rotation is taken from its transform.
            const Transform* above = n.transform->parent();
            s = {1, true, false, {}, above != nullptr, above ? above->rotation() : Quaternion{}};
        } else {
            s = carried[static_cast<size_t>(n.parent)];
        }
        if (RectTransform* rt = n.rect) {
            Vector2 pivot{};
            Rect at = detail::WorldRect(*rt, n.size, pivot);
            // Applied before the node's own graphics are listed, so a group affects them as well
            // as its children. Alphas multiply (0.5 inside 0.5 gives 0.25), and once a group stops
            // blocking, nothing below can turn it on again.
            if (n.group) {
                s.alpha *= Mathf::Clamp01(n.group->alpha);
                s.blocks = s.blocks && n.group->blocksRaycasts;
            }
            if (n.mask) {
                // Nested masks narrow each other; the first one on the way down sets the clip
                // outright.
                s.clip = s.clipped ? IntersectRects(s.clip, at) : at;
                s.clipped = true;
            }
            if (n.firstGraphic != n.endGraphic) {
                float rot = 0;
                const Quaternion q =
                    s.rotated ? s.rotation * n.transform->localRotation() : n.transform->localRotation();
                // Unturned (the usual case): its Euler angles are 0.
                if (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 1) {
                    rot = q.EulerAngles().z;
                    // Brings the angle to the short way round, so 350 becomes -10. Near-zero noise
                    // is then made exactly 0, because ContainsPoint and readers of the item take 0
                    // to mean unturned.
                    rot = rot > 180 ? rot - 360 : rot;
                    if (std::fabs(rot) < 1e-4f) rot = 0;
                }
                const int order = tree.canvases[static_cast<size_t>(n.canvas)]->sortingOrder();
                for (size_t g = n.firstGraphic; g < n.endGraphic; ++g)
                    out.push_back({tree.graphics[g], rt, at, pivot, rot, order, s.alpha, s.blocks, s.clipped,
                                   s.clip, n.size});
            }
        }
        if (n.hasChildren) {
            s.rotation = s.rotated ? s.rotation * n.transform->localRotation() : n.transform->localRotation();
            s.rotated = true;
        }
        carried[i] = s;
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
    // The storage is moved out before the reset, which would otherwise drop it. The reset itself
    // is needed so that no fill, border or clip from last frame's item shows up in this one.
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
        // Laid out at the on-screen vertical scale, so line boxes and font size come back in
        // pixels. The pointer holds only until this text is laid out again, hence the copy of the
        // lines below.
        const TextLayout* layout = txt ? &txt->LaidOut(cg.size, std::fabs(ls.y)) : nullptr;
        // Skipped before NextItem is called, so no slot is used up for a text with nothing to
        // draw.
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
            // The slot may have held a text last frame, and NextItem hands its lines back
            // uncleared.
            item.lines.clear();
            item.sprite = img->sprite();
            item.imageType = img->type();
            Vector4 b = img->sliceBorder();
            // Border widths shrink as the multiplier grows: a border of 12 with multiplier 2 at
            // scale 1.5 is 9 pixels on screen.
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
            // Layout boxes start from the text rectangle's corner; the shift is made on the item's
            // copy, leaving the text's cached layout as it was.
            for (auto& l : item.lines) {
                l.box.x += item.rect.x;
                l.box.y += item.rect.y;
            }
        }
    }
    // Drops what is left of a longer last frame. It has to precede the ring, which is appended at
    // the end and takes its sorting order from the last item.
    out.items.resize(used);
    // The focus ring, over everything: a dark band with a light one inside, seen on any colour.
    if (Rect r; EventSystem::FocusRing(r)) {
        auto ring = [&](Rect box, float width, Color color) {
            // The strips overlap at the corners, which does not show because both ring colours are
            // opaque.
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
        // The dark band covers 10 to 3 pixels outside the focused rectangle and the light one 4 to
        // 0, so they overlap by a pixel and leave no gap.
        ring({r.x - 10, r.y - 10, r.width + 20, r.height + 20}, 7, {0.11f, 0.17f, 0.23f, 1});
        ring({r.x - 4, r.y - 4, r.width + 8, r.height + 8}, 4, {1, 0.9f, 0.47f, 1});
    }
}

UiDrawList BuildUiDrawList(World& world) {
    UiDrawList out;
    BuildUiDrawList(world, out);
    return out;
}

// Images that are not Filled return true with the whole rectangle. Both outputs are set before any
// return, so they hold the full area even when the result is false.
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
                // Screen and texture rectangles are cut alike, so the sprite is revealed and not
                // squeezed. With x 100, width 200 and amount 0.25 this gives x 250, width 50 and u
                // from 0.75 to 1.
                screen = {r.x + r.width * (1 - a), r.y, r.width * a, r.height};
                uv = {1 - a, 0, a, 1};
            } else {
                screen = {r.x, r.y, r.width * a, r.height};
                uv = {0, 0, a, 1};
            }
            return true;
        case FillMethod::Vertical:
            if (item.fillOrigin == static_cast<int>(OriginVertical::Top)) {
                // With y up, the top part is kept by raising the lower edge: height 80 at amount
                // 0.75 starts 20 above the bottom and is 60 high.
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

// Builds a fan around the centre, one triangle between each pair of neighbouring sweep offsets.
// Empty for a zero amount or an empty rectangle. Vertices follow the sweep, so clockwise and
// counter-clockwise fills have opposite winding.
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
        // A ray almost parallel to a pair of sides would divide by nearly 0; the huge value makes
        // min() pick the other pair.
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
        // How far along the sweep the corner lies. Adding 720 keeps fmod's input positive:
        // clockwise from the top (90), the corner at 45 gives 765, hence 45, and the one at 135
        // gives 675, hence 315.
        float off = std::fmod((k - start) * dir + 720.0f, 360.0f);
        // Corners at the very start or end are left out, as they would only add triangles with no
        // area.
        if (off > 1e-4f && off < sweep - 1e-4f) steps.push_back(off);
    }
    steps.push_back(sweep);
    // Corners are not found in sweep order. A square filled 0.25 clockwise from the top ends up
    // with 0, 45, 90: two triangles, six vertices.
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
