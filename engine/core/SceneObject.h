// A scene object: a name, a tag, an active flag, a Transform and its components.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class Prefab;

// Owns its components and holds its transform by value, but only refers to its World, which must
// outlive it.
class SceneObject : public Lifetime {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    // The object keeps ownership; the returned pointer is for use only. The owner is set after T's
    // constructor has run, so that constructor cannot reach the object or its other components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Matches by dynamic_cast, so T may be a base class or an interface; the earliest attached
    // match wins.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls every behaviour's handler of that name; returns whether any handled it.
    bool SendEvent(const std::string& name);

    bool destroyRequested() const { return destroyRequested_; }
    // The prefab this object was made from, so that cloning it instantiates the prefab again.
    const Prefab* prefab() const { return prefab_.get(); }
    void SetPrefab(std::shared_ptr<const Prefab> p) { prefab_ = std::move(p); }
    bool keptAcrossLoads() const { return kept_; }

  private:
    friend class World;
    friend class Transform;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActiveInHierarchy();

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    // Cached: true when activeSelf_ is set and the parent's own cached flag is true, so a read
    // needs no walk up the tree.
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool kept_ = false;
    // Declared before components_, so it is destroyed after them and still exists while their
    // destructors run.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Prefab> prefab_;
};

// ---- inline templates ------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
    // Defined here because it needs the complete SceneObject. The component must already be
    // attached, as owner_ is followed unchecked.
    return owner_->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search for its whole branch, itself included.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    // Depth first: this object, then each child's full subtree before the next child.
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (auto* t = c->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (!includeInactive && !o.activeInHierarchy()) return;
        for (auto& c : o.components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : o.transform_.children()) walk(ch->sceneObject());
    };
    walk(*this);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    // Starts at this object, so its own component is found before an ancestor's. Active flags are
    // not consulted.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
