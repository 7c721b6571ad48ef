// Scrolling content: a content rectangle moved inside a viewport by dragging (and the
// mouse wheel), with inertia after release and clamping or an elastic pull at its ends.
// Put a RectMask on the viewport to clip the content to it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    Ref<RectTransform> content;
    // The visible window; this object's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Elastic: seconds the content takes to spring back (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the velocity left after one second.
    float decelerationRate = 0.135f;
    // Canvas units per wheel step.
    float scrollSensitivity = 40;
    // After every movement of the content, with the normalized position.
    Event<Vector2> onValueChanged;

    // Content velocity in its parent's units per second.
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    // 0..1 per axis: x 0 = left end shown, y 0 = bottom end shown, 1 = top end shown.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    void SetVerticalNormalizedPosition(float y);
    void SetHorizontalNormalizedPosition(float x);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    RectTransform* View() const;
    // Content-parent units per screen pixel, per axis.
    Vector2 UnitsPerPixel() const;
    struct Bounds {
        Vector2 viewMin, viewSize, contentMin, contentSize;  // content-parent units
    };
    Bounds GetBounds() const;
    // The move that brings the content back inside its range after moving it by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentPosition(Vector2 p);

    Vector2 velocity_{};
    LayoutLists contentLists_;
    bool dragging_ = false;
    Vector2 dragStartPointer_{};
    Vector2 dragStartContent_{};
    Vector2 prevContentPos_{};
};

}  // namespace engine::ui
