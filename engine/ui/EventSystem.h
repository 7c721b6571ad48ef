// Routes the primary pointer to UI widgets. Every frame it lays the canvases out, hits
// the pointer against every raycast-target graphic front to back (root canvases by
// sorting order, then later/deeper in the tree in front) and sends pointer, drag and
// scroll events (PointerEvents.h) to the frontmost target's handlers; so a button under
// an open window does not receive the press.
//
// Keys and a game controller work the same widgets: Tab / Shift+Tab step the focus through
// what a press could reach now (Reaches), in reading order (rows from the top, each row
// right to left when `focusOptions().rightToLeft`, else left to right; the pad's Back button is Tab); once
// something has the focus the arrows and the d-pad move it to the nearest widget their way, and Enter, Space
// or the pad's A click it. A focus that can no longer be reached (its window closed, another opened over it)
// lapses; a pointer press ends keyboard focus. The UI draw list rings the focused widget while keys or a
// controller are in use.
//
// The first Canvas creates one (an object "EventSystem" kept across scene loads) when
// there is none; with several, the first active one works and the others idle.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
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

    // ---- keyboard focus ----
    // The widget holding the keyboard's focus, or null (also after a pointer press).
    SceneObject* focusedObject() const { return keyFocus_ ? selected_.get() : nullptr; }
    // Gives `obj` the keyboard's focus (null: none).
    void Focus(SceneObject* obj);
    // Once keys or a controller are in use and a widget under `root` can be reached, it takes
    // the focus (a window opened from the keys offers its first button).
    void FocusWhenReachable(SceneObject* root);
    // The widgets the focus can go to now, in Tab order.
    std::vector<SceneObject*> Focusables() const;
    // Where the focus ring goes, when one is shown.
    static bool FocusRing(Rect& screen);
    // How the running engine's focus moves (kept with the engine, whichever event system works).
    struct FocusOptions {
        bool rightToLeft = false;
        // Whether the arrows and the d-pad give the focus to the first widget when nothing has
        // it (off where the page uses them itself, as a board does; Tab, or the pad's Back,
        // still do).
        bool arrowsStartFocus = true;
    };
    static FocusOptions& focusOptions();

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
    void HandleKeys();
    void MoveFocus(Vector2 dir);
    void Click(SceneObject* obj);

    Ref<SceneObject> hovered_;
    Vector2 raycastAt_;  // where the pointer was looked up last
    bool raycastOnce_ = false;
    Ref<SceneObject> pressed_;  // took the press (down handler, else click handler)
    Ref<SceneObject> clickTarget_;
    Ref<SceneObject> drag_;  // drag handler of the pressed target
    Ref<SceneObject> selected_;
    Ref<SceneObject> focusRoot_;  // FocusWhenReachable's root
    bool keyFocus_ = false;
    bool pressActive_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    bool useThreshold_ = true;
    Vector2 pressPosition_{};
    Vector2 lastPosition_{};
};

}  // namespace engine::ui
