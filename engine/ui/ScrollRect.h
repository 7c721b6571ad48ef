// Scrolling content: a content rectangle moved inside a viewport by dragging (and the
// mouse wheel), with inertia after release and clamping or an elastic pull at its ends.
// Put a RectMask on the viewport to clip the content to it.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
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

    // Content velocity in canvas units per second.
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
    // How far the content lies beyond its allowed range (content space units), per axis.
    Vector2 Overshoot(Vector2 extraMove = {}) const;
    float ScreenToContentScale() const;
    void MoveContent(Vector2 delta);
    Vector2 ClampMove(Vector2 delta) const;
    Vector2 RubberBand(Vector2 overshoot, Vector2 viewSize) const;
    void Notify(Vector2 before);

    Vector2 velocity_{};
    Vector2 springVelocity_{};
    bool dragging_ = false;
    Vector2 dragStartContent_{};
    Vector2 dragPointerTotal_{};
    Vector2 prevContentPos_{};
};

}  // namespace engine::ui
