/*
 * Scrolls by rewriting the content's anchored position. Dragging, the wheel, the glide in
 * LateUpdate and the normalized setters each compute a wanted position and hand it to
 * SetContentPosition, which applies the axis locks and raises onValueChanged. Limits come from
 * GetBounds, which measures view and content in content-parent units, and CalculateOffset, which
 * turns a planned move into the correction it needs. While a drag lasts, LateUpdate samples the
 * velocity that carries the content on after release.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

float& Comp(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float Comp(const Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// A critically damped spring toward `target` (the elastic pull back).
float SmoothDamp(float current, float target, float& vel, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * e;
    float out = target + (change + temp) * e;
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// How far an elastic content follows the finger past its end.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize: 100 units of overstretch in a 200 unit view
    // give (1 - 1 / 1.275) * 200, about 43, with the sign of the input.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::UnitsPerPixel() const {
    RectTransform* c = content.get();
    Transform* p = c ? c->transform().parent() : nullptr;
    Vector3 s = p ? p->lossyScale() : Vector3{1, 1, 1};
    // Only the magnitude of the scale counts, so a mirrored parent still gives positive units. A
    // scale of 2 gives 0.5, and one near zero gives 1 instead of a division by zero.
    auto inv = [](float v) { return std::fabs(v) > 1e-6f ? 1 / std::fabs(v) : 1.0f; };
    return {inv(s.x), inv(s.y)};
}

ScrollRect::Bounds ScrollRect::GetBounds() const {
    Bounds b{};
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return b;
    Vector2 k = UnitsPerPixel();
    Rect cr = c->GetWorldRect(), vr = v->GetWorldRect();
    b.viewMin = {vr.x * k.x, vr.y * k.y};
    b.viewSize = {vr.width * k.x, vr.height * k.y};
    b.contentMin = {cr.x * k.x, cr.y * k.y};
    b.contentSize = {cr.width * k.x, cr.height * k.y};
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content.get()) return offset;
    Bounds b = GetBounds();
    RectTransform* c = content.get();
    for (int a = 0; a < 2; ++a) {
        if (a == 0 ? !horizontal : !vertical) continue;
        float min = Comp(b.contentMin, a), size = Comp(b.contentSize, a);
        float max = min + size;
        float vMin = Comp(b.viewMin, a), vSize = Comp(b.viewSize, a), vMax = vMin + vSize;
        // Content smaller than the view rests where its pivot puts it.
        if (size < vSize) {
            // The range is widened to the view's size around the pivot: a 100 unit content with
            // pivot 1 in a 300 unit view gets all 200 spare units below it, so it rests at the
            // top.
            float diff = vSize - size;
            float pv = Comp(c->pivot(), a);
            min -= diff * pv;
            max += diff * (1 - pv);
        }
        float d = Comp(delta, a);
        // With the view at 0..200 and the content at -300..200, a delta of 350 puts the lower edge
        // at 50 and gives -50; a delta of -10 puts the upper edge at 190 and gives 10.
        if (min + d > vMin)
            Comp(offset, a) = vMin - (min + d);
        else if (max + d < vMax)
            Comp(offset, a) = vMax - (max + d);
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Bounds b = GetBounds();
    Vector2 out{};
    for (int a = 0; a < 2; ++a) {
        float hidden = Comp(b.contentSize, a) - Comp(b.viewSize, a);
        float past = Comp(b.viewMin, a) - Comp(b.contentMin, a);
        // 75 units hidden below out of 300 hidden in total give 0.25. Content that fits has no
        // range, so it reads 1 when it starts before the view and 0 otherwise.
        Comp(out, a) = hidden <= 0 ? (past > 0 ? 1.0f : 0.0f) : past / hidden;
    }
    return out;
}

// The axes move one after the other, so listeners can be called twice, the first time with only x
// moved.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds b = GetBounds();
    float hidden = b.contentSize.x - b.viewSize.x;
    float wantMin = b.viewMin.x - x * hidden;
    Vector2 pos = c->anchoredPosition();
    pos.x += wantMin - b.contentMin.x;
    bool h = horizontal;
    horizontal = true;  // an explicit position applies even to a locked axis
    SetContentPosition(pos);
    horizontal = h;
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    RectTransform* c = content.get();
    if (!c) return;
    Bounds b = GetBounds();
    float hidden = b.contentSize.y - b.viewSize.y;
    float wantMin = b.viewMin.y - y * hidden;
    Vector2 pos = c->anchoredPosition();
    pos.y += wantMin - b.contentMin.y;
    bool v = vertical;
    vertical = true;
    SetContentPosition(pos);
    vertical = v;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    dragStartPointer_ = e.position;
    dragStartContent_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || !c) return;
    Vector2 k = UnitsPerPixel();
    // Measured from the start of the drag, not from the last event, so movement swallowed by a
    // limit is not lost and the content stays matched to the pointer when it comes back.
    Vector2 moved = e.position - dragStartPointer_;
    Vector2 pos = dragStartContent_ + Vector2{moved.x * k.x, moved.y * k.y};
    Vector2 offset = CalculateOffset(pos - c->anchoredPosition());
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Bounds b = GetBounds();
        // pos is at the limit here and offset points back inside, so subtracting its damped form
        // lets the content hang out by part of the pull.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, b.viewSize.x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, b.viewSize.y);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    // Wheel up shows what lies above: the content moves down.
    Vector2 delta{0, -e.scrollDelta};
    if (horizontal && !vertical) delta = {-delta.y, 0};
    Vector2 pos = c->anchoredPosition() + delta * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) pos += CalculateOffset(pos - c->anchoredPosition());
    velocity_ = {};
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    RebuildLayouts(c->sceneObject(), contentLists_);
    float dt = Time::UnscaledDelta();
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float& v = Comp(velocity_, a);
            if (movementType == MovementType::Elastic && Comp(offset, a) != 0) {
                float cur = Comp(pos, a);
                Comp(pos, a) = SmoothDamp(cur, cur + Comp(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to dt makes the slowdown independent of the frame rate: at 0.135, 1000
                // units per second fall to about 367 after half a second, in however many steps.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Comp(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 fix = CalculateOffset(pos - c->anchoredPosition());
            pos += fix;
            // Hitting an end stops the glide on that axis.
            if (fix.x != 0) velocity_.x = 0;
            if (fix.y != 0) velocity_.y = 0;
        }
        SetContentPosition(pos);
    }
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    if (dragging_ && inertia) {
        Vector2 now = c->anchoredPosition();
        Vector2 fresh = (now - prevContentPos_) / dt;
        // Blends over several frames so that one uneven frame does not set the release speed: a dt
        // of 0.02 takes a fifth of the new sample, 0.1 or more takes all of it.
        float t = Mathf::Clamp01(dt * 10);
        velocity_ = velocity_ + (fresh - velocity_) * t;
    }
    // Stored outside drags too, so the first sample of a new drag does not span the time since the
    // last one.
    prevContentPos_ = c->anchoredPosition();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

}  // namespace engine::ui
