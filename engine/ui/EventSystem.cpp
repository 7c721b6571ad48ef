/*
 * Turns each frame's mouse state into handler calls on UI objects. Update looks up the graphic
 * under the pointer, then handles press, move and release in that order, followed by the wheel and
 * the selected object. ProcessPress fixes the targets for the whole gesture, ProcessMove may turn
 * it into a drag, and ProcessRelease or CancelPress ends it. Targets are found by walking up the
 * parents with GetEventHandler, and Execute makes the calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiCollect.h"

namespace engine::ui {

namespace {

// Every event system made, as weak handles (asked for every frame; no world search).
struct EventSystemList {
    std::vector<Ref<EventSystem>> all;
};
std::vector<Ref<EventSystem>>& Registry() {
    return Context::Get().State<EventSystemList>().all;
}

// Components that are not behaviours have no enabled switch; for them an active object is enough.
bool IsLive(const Component* c) {
    if (!c->IsAlive() || !c->sceneObject().activeInHierarchy()) return false;
    return !c->IsBehaviour() || static_cast<const Behaviour*>(c)->enabled();
}

// A disabled handler does not count, so the search in GetEventHandler moves on to the parent.
template <class I>
bool HasHandler(const SceneObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<I*>(c.get()) && IsLive(c.get())) return true;
    return false;
}

// The first object from `start` up through its parents with a live handler of kind I.
template <class I>
SceneObject* GetEventHandler(SceneObject* start) {
    // Lets a child without a handler pass the event up: a press on a button's label finds the
    // button. A null start gives null.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->sceneObject())) return &t->sceneObject();
    return nullptr;
}

// Calls `fn` on every live handler of kind I on the object; a throwing handler is logged.
template <class I, class F>
void Execute(SceneObject* obj, const char* what, F&& fn) {
    if (!obj || !obj->IsAlive()) return;
    // Collected first, because a handler may add or remove components while the calls are running.
    std::vector<Component*> handlers;
    for (auto& c : obj->components())
        if (dynamic_cast<I*>(c.get())) handlers.push_back(c.get());
    for (Component* c : handlers) {
        // Tested just before each call, as an earlier handler may have disabled this one.
        if (!IsLive(c)) continue;
        World::Guard(c, what, [&] { fn(*dynamic_cast<I*>(c)); });
    }
}

bool Hits(const CollectedGraphic& cg, Vector2 p) {
    if (!cg.graphic->raycastTarget() || !cg.blocksRaycasts) return false;
    // The clip test keeps the cut-off part of a clipped graphic from taking the pointer.
    if (cg.clipped && !cg.clip.Contains(p)) return false;
    return ContainsPoint(cg, p);
}

}  // namespace

// ---- queries -----------------------------------------------------------------

EventSystem* EventSystem::current() {
    Context* e = Context::Current();
    if (!e) return nullptr;
    // The first live system of the current world wins, in creation order.
    for (const Ref<EventSystem>& r : Registry()) {
        EventSystem* es = r.get();
        if (es && &es->sceneObject().world() == &e->world() && es->isActiveAndEnabled()) return es;
    }
    return nullptr;
}

void EventSystem::OnCreate() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<EventSystem>& r) { return !r; });
    reg.push_back(this);
}

EventSystem& EventSystem::Ensure() {
    // A disabled system is not current, so this can create a second one beside it.
    if (EventSystem* es = current()) return *es;
    World& w = Context::Get().world();
    SceneObject* o = w.Create("EventSystem");
    auto* es = o->AddComponent<EventSystem>();
    w.KeepAcrossLoads(o);
    return *es;
}

std::vector<Graphic*> EventSystem::RaycastAll(World& world, Vector2 screen) {
    std::vector<CollectedGraphic> all;
    CollectGraphics(world, all);
    std::vector<Graphic*> out;
    // Walks the collected list backwards, so the graphic collected last comes first in the result.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (Hits(*it, screen)) out.push_back(it->graphic);
    return out;
}

Graphic* EventSystem::Raycast(World& world, Vector2 screen) {
    std::vector<CollectedGraphic> all;
    CollectGraphics(world, all);
    // Same order as RaycastAll, but stops at the first hit.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (Hits(*it, screen)) return it->graphic;
    return nullptr;
}

bool EventSystem::Reaches(SceneObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    auto* rect = obj.GetComponent<RectTransform>();
    if (!rect) return false;
    const Rect r = rect->GetScreenRect();
    // Only the centre is tested: a rectangle at (100, 50) sized 200 by 40 is probed at (200, 70).
    // An object covered there counts as unreachable even if its edges are free. A hit on the
    // object itself or on a descendant counts as reaching it.
    Graphic* g = Raycast(obj.world(), {r.x + r.width / 2, r.y + r.height / 2});
    for (Transform* t = g ? &g->sceneObject().transform() : nullptr; t; t = t->parent())
        if (&t->sceneObject() == &obj) return true;
    return false;
}

bool EventSystem::IsPointerOverUI() {
    Context* e = Context::Current();
    return e && Raycast(e->world(), Input::mousePosition()) != nullptr;
}

bool EventSystem::IsWorking() const {
    return current() == this;
}

// ---- selection ---------------------------------------------------------------

void EventSystem::SetSelectedObject(SceneObject* obj) {
    SceneObject* old = selected_.get();
    if (old == obj) return;
    // Stored before the handlers run, and the old object hears of it before the new one. Selecting
    // the current object again returns early and sends no events.
    selected_ = obj;
    Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(obj, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

// ---- the frame -----------------------------------------------------------------

void EventSystem::Update() {
    // With several systems only the current one handles input, so events are not sent twice.
    if (!IsWorking()) return;
    World& w = sceneObject().world();
    Vector2 pos = Input::mousePosition();
    bool down = Input::GetMouseButtonDown(0);
    bool held = Input::GetMouseButton(0);
    const float wheel = Input::scrollDelta();
    // The pointer is looked up when it moved or something is done with it: a still pointer
    // over a still screen costs nothing (the lookup walks every graphic).
    if (down || pressActive_ || wheel != 0 || !raycastOnce_ || pos != raycastAt_) {
        Graphic* g = Raycast(w, pos);
        hovered_ = g ? &g->sceneObject() : nullptr;
        raycastAt_ = pos;
        raycastOnce_ = true;
    }
    SceneObject* hit = hovered_.get();

    if (down) {
        if (pressActive_) ProcessRelease(pos, hit);  // released and pressed again within one frame
        ProcessPress(pos, hit);
    }
    // Runs before the release, so travel in the last frame can still start a drag, which the
    // release then ends.
    if (pressActive_) ProcessMove(pos);
    // A tap that goes down and up within one frame is pressed above and released here, so it still
    // clicks.
    if (pressActive_ && !held) ProcessRelease(pos, hit);

    if (wheel != 0 && hit) {
        PointerEventData e;
        e.position = pos;
        e.pointerEnter = hit;
        e.scrollDelta = wheel;
        Execute<IScrollHandler>(GetEventHandler<IScrollHandler>(hit), "OnScroll",
                                [&](IScrollHandler& h) { h.OnScroll(e); });
    }

    // Read after the press handling, so an object selected in this frame is updated in this frame.
    if (SceneObject* sel = selected_.get(); sel && sel->activeInHierarchy())
        Execute<IUpdateSelectedHandler>(sel, "OnUpdateSelected",
                                        [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
}

void EventSystem::ProcessPress(Vector2 pos, SceneObject* hit) {
    pressActive_ = true;
    dragging_ = false;
    eligibleForClick_ = true;
    pressPosition_ = lastPosition_ = pos;

    // A press selects the selectable under it, or nothing (which ends any text edit).
    SceneObject* sel = nullptr;
    // A selectable that is not interactable is passed over, and the search continues in its
    // parents.
    for (Transform* t = hit ? &hit->transform() : nullptr; t && !sel; t = t->parent())
        for (auto& c : t->sceneObject().components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->IsInteractable()) {
                sel = &t->sceneObject();
                break;
            }
    SetSelectedObject(sel);

    SceneObject* downTarget = GetEventHandler<IPointerDownHandler>(hit);
    clickTarget_ = GetEventHandler<IPointerClickHandler>(hit);
    // Without a down handler the click target counts as pressed, so it is the one that gets
    // OnPointerUp.
    pressed_ = downTarget ? downTarget : clickTarget_.get();
    drag_ = GetEventHandler<IDragHandler>(hit);
    useThreshold_ = true;

    PointerEventData e;
    e.position = e.pressPosition = pos;
    e.pointerEnter = hit;
    e.pointerPress = pressed_.get();
    e.pointerDrag = drag_.get();
    e.eligibleForClick = true;
    Execute<IPointerDownHandler>(downTarget, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    Execute<IInitializePotentialDragHandler>(
        drag_.get(), "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    // OnInitializePotentialDrag may have changed this in the event; when false, the drag starts at
    // the first movement.
    useThreshold_ = e.useDragThreshold;
}

void EventSystem::ProcessMove(Vector2 pos) {
    Vector2 delta = pos - lastPosition_;
    // Updated even without a drag target, since CancelPress reports this position.
    lastPosition_ = pos;
    SceneObject* drag = drag_.get();
    if (!drag) return;

    PointerEventData e;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = pressPosition_;
    e.pointerEnter = hovered_.get();
    e.pointerDrag = drag;
    if (!dragging_) {
        // Measured from the press point, so slow movement adds up. With a dragThreshold of 10 and
        // a press at (100, 100), reaching (103, 104) is 5 and waits, while (106, 108) is 10 and
        // starts the drag.
        float moved = (pos - pressPosition_).Length();
        if (moved == 0 || (useThreshold_ && moved < dragThreshold)) return;
        dragging_ = true;
        // The drag takes the pointer over: the pressed widget is released and will not click.
        if (pressed_.get() != drag) {
            e.pointerPress = pressed_.get();
            Execute<IPointerUpHandler>(pressed_.get(), "OnPointerUp",
                                       [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // Cleared so that ProcessRelease does not send a second OnPointerUp.
            pressed_.reset();
            eligibleForClick_ = false;
        }
        // An object that is both pressed and dragged keeps its press, so a release over it can
        // still click.
        e.pointerPress = pressed_.get();
        e.dragging = true;
        e.eligibleForClick = eligibleForClick_;
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    }
    // The frame that starts a drag sends OnDrag as well, with that frame's delta only: after steps
    // of 6 and 5 it reports 5, not 11.
    if (delta.x == 0 && delta.y == 0) return;
    e.pointerPress = pressed_.get();
    e.dragging = true;
    e.eligibleForClick = eligibleForClick_;
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::ProcessRelease(Vector2 pos, SceneObject* hit) {
    PointerEventData e;
    e.position = pos;
    e.pressPosition = pressPosition_;
    e.pointerEnter = hit;
    e.pointerPress = pressed_.get();
    e.pointerDrag = drag_.get();
    e.dragging = dragging_;
    e.eligibleForClick = eligibleForClick_;
    // Targets are copied and the press state is cleared before any handler runs. A handler that
    // disables this system then reaches CancelPress with no active press, and nothing is sent
    // twice.
    SceneObject* pressed = pressed_.get();
    SceneObject* clickTarget = clickTarget_.get();
    SceneObject* drag = dragging_ ? drag_.get() : nullptr;
    // Compares click handlers, not graphics: pressing a button's label and releasing on its
    // background is a click, releasing on another button is not.
    bool click =
        eligibleForClick_ && clickTarget && GetEventHandler<IPointerClickHandler>(hit) == clickTarget;
    pressActive_ = false;
    dragging_ = false;
    pressed_.reset();
    clickTarget_.reset();
    drag_.reset();

    // The order is up, click, end of drag.
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (click)
        Execute<IPointerClickHandler>(clickTarget, "OnPointerClick",
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (drag) Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

// Ends the gesture without a click: the pressed object gets its OnPointerUp and a running drag its
// OnEndDrag, at the last known position.
void EventSystem::CancelPress() {
    if (!pressActive_) return;
    PointerEventData e;
    e.position = lastPosition_;
    SceneObject* pressed = pressed_.get();
    SceneObject* drag = dragging_ ? drag_.get() : nullptr;
    pressActive_ = false;
    dragging_ = false;
    pressed_.reset();
    clickTarget_.reset();
    drag_.reset();
    Execute<IPointerUpHandler>(pressed, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    if (drag) Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void EventSystem::OnDisable() {
    // A disabled system would otherwise leave the pressed widget waiting for its release.
    CancelPress();
}

}  // namespace engine::ui
