// Routes the primary pointer to UI widgets. Every frame it lays the canvases out, hits
// the pointer against every raycast-target graphic front to back (root canvases by
// sorting order, then later/deeper in the tree in front) and sends pointer, drag and
// scroll events (PointerEvents.h) to the frontmost target's handlers; so a button under
// an open window does not receive the press.
//
// The first Canvas creates one (an object "EventSystem" kept across scene loads) when
// there is none; with several, the first active one works and the others idle.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

class EventSystem : public Behaviour {
  public:
    // The working event system, or null.
    static EventSystem* current();
    // The working event system, created when there is none.
    static EventSystem& Ensure();

    // Whether the pointer is over a raycast-target graphic right now (game code uses it
    // to ignore board input under UI).
    static bool IsPointerOverUI();
    // The frontmost raycast-target graphic at a screen point, or null.
    static Graphic* Raycast(World& world, Vector2 screen);
    // Whether a press in the middle of the object's rectangle would reach it (or a child of
    // it): active, on screen, and not covered by another raycast target such as a window.
    static bool Reaches(SceneObject& obj);
    // All raycast-target graphics at a screen point, front first.
    static std::vector<Graphic*> RaycastAll(World& world, Vector2 screen);

    // The object under the pointer (last frame's processing), the one holding the press,
    // the one being dragged and the selected one; null when none.
    SceneObject* hoveredObject() const { return hovered_.get(); }
    SceneObject* pressedObject() const { return pressed_.get(); }
    SceneObject* draggedObject() const { return dragging_ ? drag_.get() : nullptr; }
    SceneObject* selectedObject() const { return selected_.get(); }
    // Deselects the old object (IDeselectHandler) and selects the new one (ISelectHandler).
    void SetSelectedObject(SceneObject* obj);

    // Pointer travel in screen pixels before a press turns into a drag.
    float dragThreshold = 10;

    void OnCreate() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool IsWorking() const;
    void ProcessPress(Vector2 pos, SceneObject* hit);
    void ProcessMove(Vector2 pos);
    void ProcessRelease(Vector2 pos, SceneObject* hit);
    void CancelPress();

    Ref<SceneObject> hovered_;
    Vector2 raycastAt_;  // where the pointer was looked up last
    bool raycastOnce_ = false;
    Ref<SceneObject> pressed_;  // took the press (down handler, else click handler)
    Ref<SceneObject> clickTarget_;
    Ref<SceneObject> drag_;  // drag handler of the pressed target
    Ref<SceneObject> selected_;
    bool pressActive_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    bool useThreshold_ = true;
    Vector2 pressPosition_{};
    Vector2 lastPosition_{};
};

}  // namespace engine::ui
