// Pointer and selection events the EventSystem sends. A component receives an event by
// implementing the handler interface; the event goes to the first object, from the hit
// graphic's object up through its parents, that has an active handler for it, and to
// every handler on that object.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

struct PointerEventData {
    Vector2 position{};       // screen pixels, bottom-left origin
    Vector2 delta{};          // movement since the previous frame, screen pixels
    Vector2 pressPosition{};  // where the press began
    // Valid during the call only.
    SceneObject* pointerEnter = nullptr;  // the object of the frontmost hit graphic
    SceneObject* pointerPress = nullptr;  // the object that took the press
    SceneObject* pointerDrag = nullptr;   // the object that takes the drag
    bool dragging = false;
    // Whether the press is still a click candidate (false once a drag took it over).
    bool eligibleForClick = false;
    float scrollDelta = 0;  // scroll events: wheel steps, positive away from the user
    // An IInitializePotentialDragHandler may clear it so that a drag starts at once.
    bool useDragThreshold = true;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and release on the same object (not turned into a drag).
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent on press to the object that would take a drag (a scroll rect stops its inertia).
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection: a press selects the pressed selectable (or nothing).
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Every frame, on the selected object (an input field reads the keyboard here).
struct IUpdateSelectedHandler {
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

}  // namespace engine::ui
