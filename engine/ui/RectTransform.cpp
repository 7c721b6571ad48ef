/*
 * Turns anchors, pivot and size delta into a rectangle, and keeps the Transform's local position
 * in step with it. The position itself lives in the Transform; a sync shifts it by how far the
 * anchor reference point has moved since the last one, so moves made directly on the Transform
 * survive. Sizes are not stored but computed from the parent's rectangle, up to a root canvas,
 * which supplies its own. Anchor, pivot and size setters sync under the old values, change the
 * field, then lay out the subtree from the top down.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/VerticalLayout.h"

namespace engine::ui {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace

const RectTransform::Parts& RectTransform::parts() const {
    const auto& comps = sceneObject().components();
    if (partsFor_ != comps.size()) {
        parts_ = {};
        // Graphics are all kept, in component order; of the other kinds the first one found wins.
        for (auto& c : comps) {
            Component* p = c.get();
            if (auto* g = dynamic_cast<Graphic*>(p))
                parts_.graphics.push_back(g);
            else if (auto* cv = dynamic_cast<Canvas*>(p))
                parts_.canvas = parts_.canvas ? parts_.canvas : cv;
            else if (auto* cg = dynamic_cast<CanvasGroup*>(p))
                parts_.group = parts_.group ? parts_.group : cg;
            else if (auto* m = dynamic_cast<RectMask*>(p))
                parts_.mask = parts_.mask ? parts_.mask : m;
            else if (auto* l = dynamic_cast<VerticalLayout*>(p))
                parts_.layout = parts_.layout ? parts_.layout : l;
        }
        partsFor_ = comps.size();
    }
    return parts_;
}

void RectTransform::NoteChange() {
    sceneObject().world().NoteTreeChange();
}

// The root canvas placed on this very object, if any.
Canvas* RectTransform::RootCanvasHere() const {
    Canvas* c = parts().canvas;
    return c && c->isRootCanvas() ? c : nullptr;
}

// The nearest ancestor with a RectTransform; plain objects in between are skipped.
RectTransform* RectTransform::parentRect() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->sceneObject().GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>()) found = c;
    return found;
}

namespace {
// Without a parent the rectangle is zero: the anchors fall on the origin and the size is just the
// size delta.
Rect ParentLocalRect(const RectTransform* parent) {
    return parent ? parent->localRect() : Rect{};
}
}  // namespace

// The point, in the parent's local space, that anchored position 0 stands for: the pivot's place
// within the anchor box. With a parent rectangle of (-100, -50, 200, 100), anchors (0, 0) to (0.5,
// 1) and a centred pivot, the box runs from (-100, -50) to (0, 50) and the result is (-50, 0).
Vector2 RectTransform::AnchorReference(const Rect& pl) const {
    Vector2 origin{pl.x, pl.y}, psize{pl.width, pl.height};
    Vector2 aMin = origin + Mul(anchorMin_, psize);
    Vector2 aMax = origin + Mul(anchorMax_, psize);
    return aMin + Mul(aMax - aMin, pivot_);
}

Vector2 RectTransform::SizeGiven(const Rect& pl) const {
    if (Canvas* c = RootCanvasHere()) return c->size();
    // The size delta adds to the anchor span: a span of 0.5 in a parent 200 wide with a delta of
    // -20 gives 80.
    return Mul(anchorMax_ - anchorMin_, {pl.width, pl.height}) + sizeDelta_;
}

Vector2 RectTransform::size() const {
    return SizeGiven(ParentLocalRect(parentRect()));
}

void RectTransform::Sync() const {
    const RectTransform* p = parentRect();
    SyncGiven(p, ParentLocalRect(p));
}

void RectTransform::SyncGiven(const RectTransform* p, const Rect& pl) const {
    if (Canvas* c = RootCanvasHere()) {
        c->Place();
        bound_ = false;  // should it stop being a canvas, it re-anchors from scratch
        return;
    }
    Vector2 ref = AnchorReference(pl);
    Transform& t = transform();
    Vector3 lp = t.localPosition();
    if (!bound_) {
        // A new UI object starts at its anchors (anchored position 0).
        t.SetLocalPosition({ref.x, ref.y, lp.z});
        bound_ = true;
    } else if (appliedParent_.get() != p) {
        // Re-parented: the transform already holds where SetParent put it.
    } else if (ref != appliedRef_) {
        // Moving by the difference keeps the anchored position: when the reference goes from 50 to
        // 80, a local x of 60 becomes 90, still 10 away.
        Vector2 d = ref - appliedRef_;
        t.SetLocalPosition({lp.x + d.x, lp.y + d.y, lp.z});
    }
    // Also recorded after a re-parenting, so the kept position is from then on measured from the
    // new parent's anchors.
    appliedRef_ = ref;
    appliedParent_ = const_cast<RectTransform*>(p);
}

Vector2 RectTransform::anchoredPosition() const {
    // The subtraction below needs an up-to-date appliedRef_.
    Sync();
    if (RootCanvasHere()) return {};
    return transform().localPosition().xy() - appliedRef_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    if (RootCanvasHere()) return;  // the canvas places itself
    Vector3 lp = transform().localPosition();
    transform().SetLocalPosition({appliedRef_.x + v.x, appliedRef_.y + v.y, lp.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Settles a pending re-parenting under the old anchors. Otherwise the layout below would take
    // the re-parented branch and leave the position unshifted, changing the anchored position.
    Sync();
    // Compared before the assignment, so setting the same value reports no change.
    if (anchorMin_ != v) NoteChange();
    anchorMin_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Sync();
    if (anchorMax_ != v) NoteChange();
    anchorMax_ = v;
    ApplyLayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    if (anchorMin_ != min || anchorMax_ != max) NoteChange();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    if (pivot_ != v) NoteChange();
    pivot_ = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    if (sizeDelta_ != v) NoteChange();
    sizeDelta_ = v;
    // The object's own reference point does not depend on the size delta; this is for descendants
    // anchored to its rectangle.
    ApplyLayout();
}

// Distance of the lower-left corner from the lower-left corner of the anchor box; offsetMax does
// the same for the upper-right corners.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Mul(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place. With a centred pivot,
// raising the offset by 10 shrinks the size by 10 and moves the pivot by 5.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    Vector2 ap = anchoredPosition();
    if (d != Vector2{}) NoteChange();
    sizeDelta_ -= d;
    SetAnchoredPosition(ap + Mul(d, Vector2{1, 1} - pivot_));
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    Vector2 ap = anchoredPosition();
    if (d != Vector2{}) NoteChange();
    sizeDelta_ += d;
    // Growth spreads around the pivot, so the pivot moves by its own share of it to hold the
    // lower-left corner still.
    SetAnchoredPosition(ap + Mul(d, pivot_));
    ApplyLayout();
}

// Solves SizeGiven for the size delta on one axis: 150 wide in a parent 200 wide with anchors 0 to
// 1 gives -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    Sync();
    Rect pl = ParentLocalRect(parentRect());
    const Vector2 was = sizeDelta_;
    if (axis == Axis::Horizontal)
        sizeDelta_.x = s - pl.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = s - pl.height * (anchorMax_.y - anchorMin_.y);
    if (sizeDelta_ != was) NoteChange();
    ApplyLayout();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    // Right and top are insets, hence the signs: insets of 10 left and 30 right in a parent 200
    // wide leave 160.
    SetOffsetMax({-right, -top});
}

// The origin is the pivot: 200 by 100 with a centred pivot gives (-100, -50, 200, 100).
Rect RectTransform::localRect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// In the parent transform's space, without this object's own scale or rotation.
Rect RectTransform::rect() const {
    Sync();
    Vector2 s = size();
    Vector3 lp = transform().localPosition();
    return {lp.x - pivot_.x * s.x, lp.y - pivot_.y * s.y, s.x, s.y};
}

Rect RectTransform::GetWorldRect() const {
    // Bring every UI ancestor to its anchors first, top down.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();

    Vector3 p = transform().position();
    Vector3 ls = transform().lossyScale();
    Vector2 s = size();
    float w = std::fabs(s.x * ls.x), h = std::fabs(s.y * ls.y);
    // A negative scale mirrors the rectangle about its pivot: with pivot 0.25, width 100 and scale
    // -1 it spans from 75 left of the pivot to 25 right of it.
    float px = ls.x < 0 ? 1 - pivot_.x : pivot_.x;
    float py = ls.y < 0 ? 1 - pivot_.y : pivot_.y;
    return {p.x - px * w, p.y - py * h, w, h};
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screen) const {
    GetWorldRect();  // syncs the chain
    return transform().InverseTransformPoint({screen.x, screen.y, transform().position().z}).xy();
}

// Tested in local space, so rotation and scale count, unlike with GetWorldRect; an empty rectangle
// is not hit.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 l = ScreenToLocalPoint(screen);
    Rect r = localRect();
    return r.width > 0 && r.height > 0 && r.Contains(l);
}

void RectTransform::ApplyLayout() {
    // Ancestors first, so this subtree hangs off up-to-date rectangles.
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = parentRect(); r; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
    const RectTransform* p = parentRect();
    ApplyLayoutRecursive(transform(), p, ParentLocalRect(p));
}

// Hands each level its parent's rectangle, which spares every node the climb to the root that
// size() makes.
void RectTransform::ApplyLayoutRecursive(Transform& t, const RectTransform* parent, const Rect& pl) {
    if (auto* r = t.sceneObject().GetComponent<RectTransform>()) {
        r->SyncGiven(parent, pl);
        Vector2 s = r->SizeGiven(pl);
        // Same as localRect(), but from the size just computed.
        Rect own{-r->pivot_.x * s.x, -r->pivot_.y * s.y, s.x, s.y};
        for (Transform* c : t.children()) ApplyLayoutRecursive(*c, r, own);
    } else {
        // An object without a RectTransform is transparent to layout: its children anchor to the
        // nearest rectangle above.
        for (Transform* c : t.children()) ApplyLayoutRecursive(*c, parent, pl);
    }
}

SceneObject* CreateUiObject(const std::string& name, Transform* parent) {
    SceneObject* o = Context::Get().world().Create(name, parent);
    o->AddComponent<RectTransform>();
    return o;
}

RectTransform& RequireRect(SceneObject& obj) {
    if (auto* r = obj.GetComponent<RectTransform>()) return *r;
    return *obj.AddComponent<RectTransform>();
}

}  // namespace engine::ui
