/*
 * Keeps a value inside a range and shows it through the anchors of the fill and handle. Value
 * changes go through Set, which clamps, redraws and then notifies if asked; pointer input is
 * turned into a 0..1 fraction and takes the same path. The range and rounding setters run Set on
 * the old value, so they too can notify.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine::ui {

namespace {
bool IsHorizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool IsReversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
void SetAxis(Vector2& v, bool horizontal, float value) {
    (horizontal ? v.x : v.y) = value;
}
}  // namespace

float Slider::Clamp(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    // NaN would never equal value_ in Set, so each call would count as a change.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers_ ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) {
        // The value may be the same while the range is not: with value 1, raising the maximum from
        // 1 to 2 moves the handle from 1 to 0.5.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(min_, max_)) return 0;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::LerpUnclamped(min_, max_, Mathf::Clamp01(t)));
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool h = IsHorizontal(direction_), rev = IsReversed(direction_);
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Reversed, the fill grows from the far end: t = 0.25 spans 0.75..1, and the handle below
        // sits at 0.75.
        if (rev)
            SetAxis(mn, h, 1 - t);
        else
            SetAxis(mx, h, t);
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        float at = rev ? 1 - t : t;
        SetAxis(mn, h, at);
        SetAxis(mx, h, at);
        handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* hr = handleRect.get()) area = hr->parentRect();
    if (!area)
        if (RectTransform* fr = fillRect.get()) area = fr->parentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 p = area->ScreenToLocalPoint(screen);
    Rect r = area->localRect();
    bool h = IsHorizontal(direction_);
    float len = h ? r.width : r.height;
    if (len <= 0) return;
    // In an area 200 wide with its pivot in the middle, r.x is -100, so p.x = -50 gives 0.25,
    // which RightToLeft turns into 0.75.
    float t = Mathf::Clamp01(h ? (p.x - r.x) / len : (p.y - r.y) / len);
    SetNormalizedValue(IsReversed(direction_) ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

}  // namespace engine::ui
