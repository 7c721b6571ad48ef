// A value between minValue and maxValue, shown by a fill rectangle and a handle, set by
// pressing or dragging on the slider.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  public:
    Event<float> onValueChanged;
    // Its anchors are driven: it spans from the start to the value.
    Ref<RectTransform> fillRect;
    // Its anchors are driven: it sits at the value. The pointer maps to the handle's
    // parent rectangle (else the fill's parent, else the slider's own).
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    // Clamped to the range (rounded with wholeNumbers); notifies when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

    // Puts the fill and the handle at the value.
    void UpdateVisuals();

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    float value_ = 0;
    float min_ = 0, max_ = 1;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
};

}  // namespace engine::ui
