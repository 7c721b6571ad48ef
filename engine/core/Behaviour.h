// A component with hooks the engine calls (see World for the frame order), routines,
// delayed calls and named animation-event handlers.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Behaviour : public Component {
  public:
    bool IsBehaviour() const final { return true; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Hooks, called by the engine (see World for the frame order).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Routines run until they end, the owner is destroyed or deactivated, or they are stopped.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    // Delayed and repeating calls in scaled time, bound to this behaviour's life.
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float interval);
    void CancelInvoke();
    bool IsInvoking() const;

    // Named handlers called by animation events (SceneObject::SendEvent).
    void OnEvent(const std::string& name, std::function<void()> handler);
    bool HandleEvent(const std::string& name);

  private:
    // The hooks of every frame (see World for the order; AnimationStep is the engine's stepping
    // of animators and animations, after delayed calls, before LateUpdate). Their own bodies do
    // nothing but tell the world that this behaviour's class has none of its own, so the world
    // stops calling that hook on it. Private, so that no override can call them and be taken
    // for a class without one; overrides may be public.
    virtual void Update() { NoOwnHook(); }
    virtual void FixedUpdate() { NoOwnHook(); }
    virtual void LateUpdate() { NoOwnHook(); }
    virtual void AnimationStep() { NoOwnHook(); }
    static void NoOwnHook();  // the world reads this after each such call

    friend class World;
    friend class SceneObject;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    std::unordered_map<std::string, std::function<void()>> eventHandlers_;
};

}  // namespace engine
