/*
 * Keeps an object and its World in step: attaching a component sets its owner before the World
 * hears of it, and a change of the active flag reaches the World only if the effective state
 * changes.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_.OnComponentAttached(raw);
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    world_.NoteTreeChange();
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->sceneObject().activeInHierarchy_);
    if (now != activeInHierarchy_) world_.SetHierarchyActive(*this, now);
}

bool SceneObject::SendEvent(const std::string& name) {
    bool handled = false;
    // Indexed, with the size read on each pass, because a handler may attach a component and move
    // the vector's storage; the newcomer then gets the event too.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!components_[i]->IsBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(components_[i].get());
        handled |= b->HandleEvent(name);
    }
    return handled;
}

}  // namespace engine
