// The object world: every scene object, the behaviour hooks in creation order, the
// routine scheduler, delayed calls and deferred destruction.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Creates an active object at the parent (or the root). Components added to it get
    // their creation hook at once, unless a BuildScope is open.
    SceneObject* Create(const std::string& name, Transform* parent = nullptr);
    // Destruction takes effect at the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(SceneObject* obj, float delay = 0);
    // Marks the object's root to survive scene loads.
    void KeepAcrossLoads(SceneObject* obj);

    // Active objects only, in creation order.
    SceneObject* Find(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (!o || (!includeInactive && !o->activeInHierarchy())) continue;
            if (auto* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    std::vector<SceneObject*> Roots() const;
    size_t ObjectCount() const;

    // Counts changes to the tree of objects (one created, destroyed, moved to another parent or
    // among its siblings, switched on or off, given a component, a behaviour enabled or
    // disabled) and what layers above note as theirs (the interface's rectangles), so caches
    // built from the tree can tell they still hold.
    unsigned long treeVersion() const { return treeVersion_; }
    void NoteTreeChange() { ++treeVersion_; }

    // While a build scope is open (prefab instantiation, scene assembly), creation and enable
    // hooks wait until the whole tree exists, so behaviours can find their siblings.
    class BuildScope {
      public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& w_;
    };

    // ---- frame phases, called by Engine::Step in this order ----
    void RunFixedUpdate();
    void RunPendingStarts();
    void RunUpdate();
    void RunRoutines();
    void RunDelayedCalls();
    void RunAnimation();
    void RunLateUpdate();
    void RunDestruction();
    void RunApplicationQuit();
    // Destroys every object not kept across loads, now (used by scene loads).
    void DestroySceneObjects();
    // Destroys everything, now (engine shutdown).
    void DestroyAll();

    // Calls `fn`, logging an exception as an error that names the object and the hook.
    template <class F>
    static void Guard(const Component* c, const char* hook, F&& fn) {
        struct Depth {
            Depth() { ++HookDepth(); }
            ~Depth() { --HookDepth(); }
        } depth;
        CatchAndReport(std::forward<F>(fn), [c, hook](const char* what) { LogHookError(c, hook, what); });
    }
    // Whether a hook (or a routine step, a delayed call) is running: the world's lists are
    // being walked, so changes that rebuild them wait for the end of the frame.
    static bool InHook() { return HookDepth() > 0; }
    static void LogHookError(const Component* c, const char* hook, const char* what);
    static int& HookDepth() {
        static int depth = 0;
        return depth;
    }
    // Set by a per-frame hook's empty body in Behaviour: the class has no hook of its own.
    static bool& DefaultHookRan() {
        static bool ran = false;
        return ran;
    }

  private:
    friend class SceneObject;
    friend class Behaviour;
    friend struct Routine::Awaiter;

    struct RoutineEntry {
        Routine::Handle handle;
        Behaviour* owner;
        std::weak_ptr<char> ownerToken;
        long frame = -1;  // the frame it was added in; not stepped again in that frame
    };
    struct InvokeEntry {
        Behaviour* owner;
        std::weak_ptr<char> ownerToken;
        std::function<void()> fn;
        double due;
        float interval;  // < 0: once
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<SceneObject> obj;
        double due;
    };

    // A behaviour with the per-frame hooks it was found to have no body for (bits of Skip).
    struct Hooked {
        Behaviour* b;
        unsigned char skip = 0;
    };
    enum Skip : unsigned char { kNoUpdate = 1, kNoFixedUpdate = 2, kNoLateUpdate = 4, kNoAnimationStep = 8 };
    // Where in behaviours_ the ones a hook would call sit, as of a tree version: a pass over
    // them visits only those while the tree stays as it was.
    struct HookList {
        unsigned long version = 0;
        std::vector<size_t> at;
    };
    template <class Hook>
    void RunHook(const char* name, Hook hook, bool needsStart, unsigned char skip, HookList& list);
    void OnComponentAttached(Component* c);
    void CreateAndEnable(Behaviour* b);
    void SetHierarchyActive(SceneObject& obj, bool active);
    void DestroyBatch(const std::vector<SceneObject*>& roots);
    void StopRoutinesOf(const Behaviour* b);
    // Runs one step of a routine; false when it has ended (and was cleaned up).
    bool Step(RoutineEntry& e);
    void AddRoutine(Routine::Handle h, Behaviour* owner);
    static void Finish(Routine::Handle h);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Hooked> behaviours_;  // creation order
    HookList updates_, fixedUpdates_, lateUpdates_, animationSteps_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> pendingCreate_;
    std::vector<SceneObject*> pendingDestroy_;
    std::vector<TimedDestroy> timedDestroy_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    int buildDepth_ = 0;
    bool destroying_ = false;
    unsigned long treeVersion_ = 1;
};

}  // namespace engine
