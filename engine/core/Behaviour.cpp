/*
 * Keeps a component's enabled state and files its routines and delayed calls with the world its
 * object belongs to. The queues live in the world, so starting, cancelling or querying them needs
 * an attached behaviour. Private flags pair OnEnable with OnDisable and keep Start from being
 * queued twice.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::NoOwnHook() {
    World::DefaultHookRan() = true;
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && IsAlive() && sceneObject().activeInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (attached()) sceneObject().world().NoteTreeChange();
    // Before creation, or under an inactive object, only the flag changes and no hook runs here.
    if (!created_ || !sceneObject().activeInHierarchy()) return;
    if (on && !enabledCalled_) {
        // Set before the hook runs, so that an OnEnable which disables its own behaviour still
        // gets the matching OnDisable.
        enabledCalled_ = true;
        World::Guard(this, "OnEnable", [this] { OnEnable(); });
        if (!started_ && !startQueued_) {
            startQueued_ = true;
            sceneObject().world().pendingStart_.push_back(this);
        }
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        World::Guard(this, "OnDisable", [this] { OnDisable(); });
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    // Copied out first: destroying the coroutine below frees its promise, while the returned
    // handle still needs the state.
    auto state = h.promise().state;
    if (!sceneObject().activeInHierarchy() || !IsAlive()) {
        Log::Warning("StartRoutine on inactive object '" + name() + "' ignored");
        h.destroy();
        state->done = true;
        return RoutineHandle(state);
    }
    sceneObject().world().AddRoutine(h, this);
    return RoutineHandle(state);
}

void Behaviour::StopAllRoutines() {
    sceneObject().world().StopRoutinesOf(this);
}

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    auto& w = sceneObject().world();
    w.invokes_.push_back({this, LifeToken(), std::move(fn), Time::GameTime() + delay, -1.0f});
}

void Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
    auto& w = sceneObject().world();
    // A negative interval is stored as 0, since -1 is what Invoke files for a single call.
    w.invokes_.push_back(
        {this, LifeToken(), std::move(fn), Time::GameTime() + delay, std::max(interval, 0.0f)});
}

void Behaviour::CancelInvoke() {
    // Entries are marked, not erased, so cancelling does not shift the world's list.
    for (auto& e : sceneObject().world().invokes_)
        if (e.owner == this) e.cancelled = true;
}

bool Behaviour::IsInvoking() const {
    for (auto& e : sceneObject().world().invokes_)
        if (e.owner == this && !e.cancelled) return true;
    return false;
}

void Behaviour::OnEvent(const std::string& name, std::function<void()> handler) {
    eventHandlers_[name] = std::move(handler);
}

bool Behaviour::HandleEvent(const std::string& name) {
    auto it = eventHandlers_.find(name);
    if (it == eventHandlers_.end()) return false;
    auto fn = it->second;  // the handler may replace itself
    World::Guard(this, name.c_str(), fn);
    // True means a handler was found; Guard's outcome is not passed on.
    return true;
}

}  // namespace engine
