/*
 * Owns the scene objects and drives their behaviours from creation through the per-frame hooks to
 * destruction. An attached behaviour gets OnCreate and perhaps OnEnable, waits in pendingStart_
 * for Start, and is then reached by the passes of RunHook. Hooks can change the lists being
 * walked, so loops go by index, swap a list out first or copy it, and removal is left until after
 * the walk. Destroy only queues; DestroyBatch runs the last hooks, clears pointers to the dead
 * from the registries and then frees the objects.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

World::World() = default;

World::~World() {
    // Done in the body, while the members still exist, because OnDisable and OnDestroy may call
    // back into this world.
    DestroyAll();
}

void World::LogHookError(const Component* c, const char* hook, const char* what) {
    // A null component, or one whose life has ended, is logged as '?' rather than asked for its
    // name.
    std::string who = c && c->IsAlive() ? c->name() : std::string("?");
    Log::Error(std::string("exception in ") + hook + " of '" + who + "': " + what);
}

namespace {
// A routine step that threw left its exception in the promise; it is reported here.
void LogRoutineError(const Behaviour* owner, const std::exception_ptr& exception) {
    // Rethrowing lets a stored exception go through the same reporting as one thrown by a hook.
    CatchAndReport([&] { std::rethrow_exception(exception); },
                   [owner](const char* what) { World::LogHookError(owner, "routine", what); });
}
}  // namespace

SceneObject* World::Create(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject* o = objects_.back().get();
    NoteTreeChange();
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
        // Under an inactive parent the object starts inactive: behaviours added to it get
        // OnCreate, but OnEnable waits until the hierarchy is switched on.
        o->activeInHierarchy_ = parent->sceneObject().activeInHierarchy_;
    }
    return o;
}

void World::OnComponentAttached(Component* c) {
    NoteTreeChange();
    if (!c->IsBehaviour()) return;
    auto* b = static_cast<Behaviour*>(c);
    // Registered even while a build scope is open, so hook order follows attachment and not the
    // later OnCreate.
    behaviours_.push_back({b});
    if (buildDepth_ > 0)
        pendingCreate_.push_back(b);
    else
        CreateAndEnable(b);
}

void World::CreateAndEnable(Behaviour* b) {
    if (!b->IsAlive() || b->created_) return;
    // Set before the hook runs, so a nested call for the same behaviour returns at once.
    b->created_ = true;
    Guard(b, "OnCreate", [b] { b->OnCreate(); });
    // Checked after OnCreate, which may have destroyed, disabled or already enabled the behaviour.
    if (b->IsAlive() && b->enabled_ && b->sceneObject().activeInHierarchy_ && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        Guard(b, "OnEnable", [b] { b->OnEnable(); });
    }
    // Queued even when inactive; RunPendingStarts then drops it and a later activation queues it
    // again. startQueued_ prevents a second entry.
    if (!b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        pendingStart_.push_back(b);
    }
}

World::BuildScope::BuildScope(World& w) : w_(w) {
    ++w_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Scopes nest, and only the outermost one releases the waiting hooks.
    if (--w_.buildDepth_ > 0) return;
    // Hooks may create more objects; those are handled as they come.
    for (size_t i = 0; i < w_.pendingCreate_.size(); ++i) w_.CreateAndEnable(w_.pendingCreate_[i]);
    w_.pendingCreate_.clear();
}

void World::SetHierarchyActive(SceneObject& obj, bool active) {
    NoteTreeChange();
    // Set before any hook, so hooks that query the object see its new state.
    obj.activeInHierarchy_ = active;
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (!c->IsBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        // Still waiting in a build scope; CreateAndEnable will read the flag set above.
        if (!b->created_) continue;
        if (active && b->enabled_ && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            Guard(b, "OnEnable", [b] { b->OnEnable(); });
            // A Start dropped while the object was inactive is queued again here.
            if (!b->started_ && !b->startQueued_) {
                b->startQueued_ = true;
                pendingStart_.push_back(b);
            }
        } else if (!active) {
            // Routines end for good on deactivation, even for a disabled behaviour, whereas
            // delayed calls merely wait until the object is active again.
            StopRoutinesOf(b);
            if (b->enabledCalled_) {
                b->enabledCalled_ = false;
                Guard(b, "OnDisable", [b] { b->OnDisable(); });
            }
        }
    }
    // Walks a copy, since a hook may move or add children. A child switched off by itself stays
    // off when its parent comes on, and a subtree whose state doesn't change is skipped.
    for (Transform* ch : std::vector<Transform*>(obj.transform_.children_)) {
        SceneObject& co = ch->sceneObject();
        bool childNow = co.activeSelf_ && active;
        if (childNow != co.activeInHierarchy_) SetHierarchyActive(co, childNow);
    }
}

void World::Destroy(SceneObject* obj, float delay) {
    if (!obj || !obj->IsAlive() || obj->destroyRequested_) return;
    if (delay > 0) {
        // destroyRequested_ stays unset, so an immediate Destroy can still overtake the timer; the
        // Ref then reads as empty when it falls due. A delay of 2 at game time 5 is due at 7.
        timedDestroy_.push_back({Ref<SceneObject>(obj), Time::GameTime() + delay});
        return;
    }
    obj->destroyRequested_ = true;
    pendingDestroy_.push_back(obj);
}

void World::KeepAcrossLoads(SceneObject* obj) {
    if (!obj) return;
    // DestroySceneObjects looks for the mark on roots alone. A kept root later placed under an
    // unmarked one therefore dies with it.
    obj->transform_.root()->sceneObject().kept_ = true;
}

SceneObject* World::Find(const std::string& name) const {
    // "a/b" finds b under a root-level a.
    size_t slash = name.find('/');
    for (auto& o : objects_) {
        if (!o->IsAlive() || !o->activeInHierarchy_) continue;
        if (slash == std::string::npos) {
            if (o->name_ == name) return o.get();
        } else if (!o->transform_.parent_ && o->name_ == name.substr(0, slash)) {
            Transform* t = o->transform_.Find(name.substr(slash + 1));
            // Transform::Find ignores the active state, so it is tested here. An inactive match
            // moves the search on to the next root of that name, not to another match under this
            // one.
            if (t && t->sceneObject().activeInHierarchy_) return &t->sceneObject();
        }
    }
    return nullptr;
}

SceneObject* World::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->IsAlive() && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->transform_.parent_) out.push_back(o.get());
    return out;
}

size_t World::ObjectCount() const {
    return objects_.size();
}

// ---- frame phases -----------------------------------------------------------

// Calls one hook on every started, active and enabled behaviour in creation order. Behaviours
// created during the pass wait for the next one (their Start has not run yet). A behaviour whose
// class turns out to have no body for the hook is not called for it again. While the tree stays
// as it was when the list of those to call was made, only they are visited; once a hook changes
// it, the rest of the pass asks each behaviour from there on, as it comes.
template <class Hook>
void World::RunHook(const char* name, Hook hook, bool needsStart, unsigned char skip, HookList& list) {
    auto calls = [&](size_t i) {
        const Hooked& h = behaviours_[i];
        // Skip bits don't bump the tree version, so a cached list can still hold behaviours
        // without a body for this hook; this test filters them out.
        return !(h.skip & skip) && (h.b->started_ || !needsStart) && h.b->isActiveAndEnabled();
    };
    auto call = [&](size_t i) {
        Behaviour* b = behaviours_[i].b;
        // Cleared just before the call, so a set flag afterwards comes from this hook's empty base
        // body.
        DefaultHookRan() = false;
        Guard(b, name, [b, hook] { (b->*hook)(); });
        // The hook may have destroyed objects and so moved the list.
        if (DefaultHookRan() && i < behaviours_.size() && behaviours_[i].b == b) behaviours_[i].skip |= skip;
    };
    const size_t n = behaviours_.size();
    // A list starts at version 0 and the tree at 1, so the first pass builds it.
    if (list.version != treeVersion_) {
        list.at.clear();
        for (size_t i = 0; i < n; ++i)
            if (calls(i)) list.at.push_back(i);
        list.version = treeVersion_;
    }
    size_t from = n;  // where the one-by-one pass goes on, if it must
    for (size_t k = 0; k < list.at.size(); ++k) {
        const size_t i = list.at[k];
        if (treeVersion_ != list.version) {
            // Resumes right after the last one called. With a list of 2, 5 and 9, a tree change
            // made by 5 continues at 6 and asks each one up to n, so none is called twice.
            from = k > 0 ? list.at[k - 1] + 1 : 0;
            break;
        }
        if (calls(i)) call(i);
    }
    // The loop can't notice a change made by the last listed hook. If 9 was last and enabled a
    // started behaviour at 12, the pass goes on from 10 and still reaches it.
    if (from == n && !list.at.empty() && treeVersion_ != list.version) from = list.at.back() + 1;
    for (size_t i = from; i < n && i < behaviours_.size(); ++i)
        if (calls(i)) call(i);
}

void World::RunFixedUpdate() {
    RunHook("FixedUpdate", &Behaviour::FixedUpdate, true, kNoFixedUpdate, fixedUpdates_);
}

void World::RunPendingStarts() {
    // A Start may create behaviours that need their own Start; these run in the next round of the
    // same call. The limit keeps an endless chain from hanging the frame and leaves the rest
    // queued.
    for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
        std::vector<Behaviour*> list;
        list.swap(pendingStart_);
        for (Behaviour* b : list) {
            // Cleared before the check, so one dropped here as inactive can be queued again on
            // activation.
            b->startQueued_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            b->started_ = true;
            NoteTreeChange();  // its hooks are called from now on
            Guard(b, "Start", [b] { b->Start(); });
        }
    }
}

void World::RunUpdate() {
    RunHook("Update", &Behaviour::Update, true, kNoUpdate, updates_);
}
void World::RunAnimation() {
    // needsStart is false: animation also steps active behaviours whose Start hasn't run.
    RunHook("animation", &Behaviour::AnimationStep, false, kNoAnimationStep, animationSteps_);
}
void World::RunLateUpdate() {
    RunHook("LateUpdate", &Behaviour::LateUpdate, true, kNoLateUpdate, lateUpdates_);
}

void World::RunApplicationQuit() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].b;
        // Needs only creation, so disabled and inactive behaviours hear of the quit too.
        if (b->created_ && b->IsAlive()) Guard(b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
    }
}

// ---- routines ----------------------------------------------------------------

void World::Finish(Routine::Handle h) {
    // The promise dies with the frame, so done is written first. The shared state outlives both,
    // and a waiting parent reads it there.
    h.promise().state->done = true;
    h.destroy();
}

void World::AddRoutine(Routine::Handle h, Behaviour* owner) {
    // Set before the first resume, because a routine that awaits a child right away looks up its
    // owner here.
    h.promise().owner = owner;
    routines_.push_back({h, owner, owner->LifeToken(), Time::FrameCount()});
    // The first step may add child routines and move the vector, so the entry is found again by
    // index.
    size_t i = routines_.size() - 1;
    Guard(owner, "routine", [h]() mutable { h.resume(); });
    auto& p = h.promise();
    if (p.exception || h.done()) {
        if (p.exception) LogRoutineError(owner, p.exception);
        Finish(h);
        // Only emptied, as RunRoutines may be walking the list; its final sweep removes the entry.
        routines_[i].handle = {};
    }
}

bool World::Step(RoutineEntry& entry) {
    Routine::Handle h = entry.handle;
    auto& p = h.promise();
    // The token is tested before entry.owner is followed, since an expired one means the owner is
    // gone.
    if (p.state->stopRequested || entry.ownerToken.expired() ||
        !entry.owner->sceneObject().activeInHierarchy_) {
        Finish(h);
        return false;
    }
    Behaviour* owner = entry.owner;
    // A routine waits from a later frame's routine phase on, also when its first step ran
    // earlier in this frame (started from Update).
    if (entry.frame == Time::FrameCount()) return true;
    // Without a condition the routine simply resumes on this pass. A condition that throws ends
    // it.
    if (p.ready) {
        bool ready = false;
        if (!CatchAndReport([&] { ready = p.ready(); },
                            [owner](const char* what) { LogHookError(owner, "routine condition", what); })) {
            Finish(h);
            return false;
        }
        if (!ready) return true;
    }
    // Cleared before resuming, because the body may install its next condition during the resume
    // and clearing later would erase it.
    p.ready = nullptr;
    h.resume();
    if (p.exception) {
        LogRoutineError(owner, p.exception);
        Finish(h);
        return false;
    }
    if (h.done()) {
        Finish(h);
        return false;
    }
    return true;
}

void World::RunRoutines() {
    // Routines added during the pass lie beyond n and wait for the next one.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!routines_[i].handle) continue;
        RoutineEntry e = routines_[i];  // Step may add routines and move the vector
        if (!Step(e)) routines_[i].handle = {};
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

// Only marks them: the caller may be inside one of these routines, and a running coroutine must
// not be destroyed. done is visible at once, while Step or DestroyBatch frees the frame later.
void World::StopRoutinesOf(const Behaviour* b) {
    for (auto& e : routines_)
        if (e.handle && e.owner == b) {
            e.handle.promise().state->stopRequested = true;
            e.handle.promise().state->done = true;
        }
}

void Routine::Awaiter::await_suspend(Handle parent) {
    Behaviour* owner = parent.promise().owner;
    auto cs = child.promise().state;
    // Captures the shared state, not the handle, which is invalid once the child ends. The child's
    // entry sits behind its parent's, so a child that ends during RunRoutines wakes the parent on
    // the next pass.
    parent.promise().ready = [cs] { return cs->done; };
    parent.promise().state->awaiting = cs;  // stopping the parent stops this child too
    // With no owner to run under, the child is dropped and marked done, so the parent doesn't wait
    // forever.
    if (!owner) {
        child.destroy();
        cs->done = true;
        return;
    }
    // Hands the child's frame to the world, leaving the awaiter's handle empty. The child's first
    // step runs inside this call.
    owner->sceneObject().world().AddRoutine(std::exchange(child, {}), owner);
}

// ---- delayed calls --------------------------------------------------------------

void World::RunDelayedCalls() {
    double now = Time::GameTime();
    size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) continue;
        if (invokes_[i].ownerToken.expired()) {
            invokes_[i].cancelled = true;
            continue;
        }
        // While the owner is inactive a due call is kept, not lost.
        if (now < invokes_[i].due || !invokes_[i].owner->sceneObject().activeInHierarchy_) continue;
        auto fn = invokes_[i].fn;  // the call may add invokes and move the vector
        Behaviour* owner = invokes_[i].owner;
        // The entry is updated before the call, which may move the vector. Late repeats catch up
        // one per pass: with interval 0.5, due 1.0 and now 2.2, this pass sets 1.5 and the
        // following ones 2.0 and 2.5. An interval of 0 still advances slightly and runs once per
        // pass.
        if (invokes_[i].interval < 0)
            invokes_[i].cancelled = true;
        else
            invokes_[i].due += std::max(invokes_[i].interval, 1e-6f);
        Guard(owner, "delayed call", fn);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- destruction -------------------------------------------------------------

// Destroys whole subtrees in one pass, so a board of many cells costs one sweep of the
// registries rather than one per cell.
void World::DestroyBatch(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> subtree;
    // Holds the addresses of objects and, later, of their components, so one set serves to purge
    // every list below.
    std::unordered_set<const void*> dead;
    std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
        // Stops at objects already collected, so a batch naming both a board and one of its cells
        // takes the cell once.
        if (!dead.insert(o).second) return;
        subtree.push_back(o);
        for (Transform* c : o->transform_.children_) collect(&c->sceneObject());
    };
    std::vector<SceneObject*> tops;
    for (SceneObject* r : roots)
        if (r->IsAlive() && !dead.count(r)) {
            tops.push_back(r);
            collect(r);
        }
    if (subtree.empty()) return;
    NoteTreeChange();
    // The hooks may create objects under the dying subtree (they die with it, hooks and
    // all) or move one of its objects elsewhere (refused below: it dies where it was).
    size_t hooked = 0;
    for (int round = 0; round < 8 && hooked < subtree.size(); ++round) {
        for (; hooked < subtree.size(); ++hooked) {
            SceneObject* o = subtree[hooked];
            // Makes a Destroy of this object from the hooks below a no-op.
            o->destroyRequested_ = true;
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (!c->IsBehaviour()) continue;
                auto* b = static_cast<Behaviour*>(c);
                // Routines and delayed calls are stopped before the last hooks run. OnDisable
                // comes before OnDestroy, and each runs only if its counterpart, OnEnable or
                // OnCreate, was called.
                StopRoutinesOf(b);
                b->CancelInvoke();
                if (b->enabledCalled_) {
                    b->enabledCalled_ = false;
                    Guard(b, "OnDisable", [b] { b->OnDisable(); });
                }
                if (b->created_) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
            }
        }
        for (size_t i = 0; i < subtree.size(); ++i) {
            std::vector<Transform*> children = subtree[i]->transform_.children_;
            for (Transform* c : children)
                if (!dead.count(&c->sceneObject())) collect(&c->sceneObject());
        }
    }
    for (SceneObject* o : subtree) {
        // A top of the batch, or an object a hook moved out of the subtree: no live parent
        // keeps a pointer to it.
        Transform* parent = o->transform_.parent_;
        if (parent && !dead.count(&parent->sceneObject())) {
            std::erase(parent->children_, &o->transform_);
            o->transform_.parent_ = nullptr;
        }
    }
    for (SceneObject* r : tops) r->transform_.parent_ = nullptr;
    // All lives end before any memory is freed, so no destructor in the batch finds another member
    // still marked alive.
    for (SceneObject* o : subtree) {
        for (auto& c : o->components_) {
            dead.insert(c.get());
            c->EndLife();
        }
        o->EndLife();
    }
    std::erase_if(behaviours_, [&](const Hooked& h) { return dead.count(h.b) > 0; });
    std::erase_if(pendingStart_, [&](Behaviour* b) { return dead.count(b) > 0; });
    std::erase_if(pendingCreate_, [&](Behaviour* b) { return dead.count(b) > 0; });
    std::erase_if(pendingDestroy_, [&](SceneObject* o) { return dead.count(o) > 0; });
    // Destroying a coroutine frame runs the destructors of its locals, so this happens while the
    // owner's memory still exists.
    for (auto& e : routines_)
        if (e.handle && dead.count(e.owner)) {
            Finish(e.handle);
            e.handle = {};
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
    // Moved out first, so objects_ is already compact and free of empty slots when the destructors
    // run.
    std::vector<std::unique_ptr<SceneObject>> doomed;
    for (auto& o : objects_)
        if (dead.count(o.get())) doomed.push_back(std::move(o));
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
    doomed.clear();
}

void World::RunDestruction() {
    double now = Time::GameTime();
    for (auto& t : timedDestroy_)
        if (now >= t.due) {
            // Goes through Destroy into pendingDestroy_, which is emptied below in this same call.
            // If the object died earlier, the entry is just dropped.
            if (SceneObject* o = t.obj.get()) Destroy(o);
            t.obj.reset();
        }
    std::erase_if(timedDestroy_, [](const TimedDestroy& t) { return !t.obj; });
    // A nested call from a destruction hook leaves its queue to the outer loop, which takes it in
    // the next round.
    if (destroying_) return;
    destroying_ = true;
    // OnDestroy may destroy further objects. After 16 rounds the remainder stays queued for the
    // next call.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        std::vector<SceneObject*> list;
        list.swap(pendingDestroy_);
        DestroyBatch(list);
    }
    destroying_ = false;
}

void World::DestroySceneObjects() {
    // Rounds, because an OnDestroy may create new scene objects: none survives the unload.
    for (int round = 0; round < 8; ++round) {
        std::vector<SceneObject*> roots;
        for (auto& o : objects_)
            if (!o->transform_.parent_ && !o->kept_) roots.push_back(o.get());
        if (roots.empty()) return;
        // Bypasses the queue, so the objects are gone when this returns.
        DestroyBatch(roots);
    }
}

void World::DestroyAll() {
    for (int round = 0; round < 8 && !objects_.empty(); ++round) {
        std::vector<SceneObject*> roots;
        for (auto& o : objects_)
            if (!o->transform_.parent_) roots.push_back(o.get());
        DestroyBatch(roots);
    }
    // Clearing the vector wouldn't free coroutine frames, because a handle doesn't own its frame;
    // any that remain are ended by hand.
    for (auto& e : routines_)
        if (e.handle) Finish(e.handle);
    routines_.clear();
    invokes_.clear();
}

}  // namespace engine
