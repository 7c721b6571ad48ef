// The rectangle of a UI object inside its parent's rectangle: anchors (fractions of the
// parent), a pivot (fraction of itself), a size delta and an anchored position.
//
// Units are canvas units: the root Canvas maps them to screen pixels with its scale
// factor, and its transform sits at the screen centre, so the world position of a UI
// object is its position in screen pixels (origin bottom-left, y up).
//
// The Transform stays the truth for position (animations may move it): anchoredPosition
// reads as the transform's local position minus the anchor reference point, and when
// the parent's rectangle changes the transform is moved so that anchoredPosition stays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class VerticalLayout;
namespace detail {
struct UiWalker;
}

enum class Axis { Horizontal, Vertical };

class RectTransform : public Component {
  public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    // Each setter keeps the anchored position (so the object moves with new anchors or pivot).
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Corners relative to the anchors: offsetMin = lower-left corner - anchor min point.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis whatever the anchors (adjusts sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at 0..1 on both axes with these margins: fills the parent.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Size in canvas units.
    Vector2 size() const;
    // The rectangle in the parent's local space (lower-left corner and size; own scale ignored).
    Rect rect() const;
    // The rectangle in its own local space, the pivot at the origin.
    Rect localRect() const;
    // On the screen in pixels, bottom-left origin (rotation ignored; scales included).
    Rect GetWorldRect() const;
    Rect GetScreenRect() const { return GetWorldRect(); }
    // Whether a screen point lies inside the rectangle, rotation included.
    bool ContainsScreenPoint(Vector2 screen) const;
    // A screen point in this rectangle's local space (pivot at the origin).
    Vector2 ScreenToLocalPoint(Vector2 screen) const;

    // The nearest RectTransform up the hierarchy (null under no UI parent).
    RectTransform* parentRect() const;
    // The root canvas above (or on) this object.
    Canvas* canvas() const;

    // Moves the transform of this object and its UI descendants to their anchors now
    // (the Canvas does this every frame; call it after changing a parent's size by hand).
    void ApplyLayout();

  private:
    friend class Canvas;
    friend class VerticalLayout;
    friend struct detail::UiWalker;
    void Sync() const;
    // A rectangle changed: the canvases lay their trees out again.
    void NoteChange();
    // The same with the parent already known (passes that walk the tree top down).
    void SyncGiven(const RectTransform* parent, const Rect& parentLocal) const;
    Vector2 SizeGiven(const Rect& parentLocal) const;
    Vector2 AnchorReference(const Rect& parentLocal) const;
    void ApplyLayoutRecursive(Transform& t, const RectTransform* parent, const Rect& parentLocal);

    // The UI components on this object, looked up again only when components were added
    // (they are never removed), so per-frame passes need no type tests.
    struct Parts {
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        VerticalLayout* layout = nullptr;
        std::vector<Graphic*> graphics;
    };
    const Parts& parts() const;
    Canvas* RootCanvasHere() const;
    mutable Parts parts_;
    mutable size_t partsFor_ = 0;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    // Where the anchor reference point was last applied to the transform, and under which parent.
    mutable bool bound_ = false;
    mutable Vector2 appliedRef_{};
    mutable Ref<RectTransform> appliedParent_;
};

// Creates a UI object (with a RectTransform) under `parent`.
SceneObject* CreateUiObject(const std::string& name, Transform* parent);
// The object's RectTransform, adding one if it has none.
RectTransform& RequireRect(SceneObject& obj);

}  // namespace engine::ui
