// Templates: named factories that build an object tree and return its root.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"

namespace engine {

class Prefab : public std::enable_shared_from_this<Prefab> {
  public:
    using Factory = std::function<SceneObject*(Transform* parent)>;
    static std::shared_ptr<Prefab> Make(std::string name, Factory factory);

    const std::string& name() const { return name_; }
    // Builds a new instance under `parent` (the root when null), with every creation hook
    // held back until the whole tree exists. The root is named after the prefab unless the
    // factory named it, and remembers the prefab.
    SceneObject* Instantiate(Transform* parent = nullptr) const;

  private:
    Prefab(std::string name, Factory f) : name_(std::move(name)), factory_(std::move(f)) {}
    std::string name_;
    Factory factory_;
};

// Clones a template object: instantiates the prefab it was made from, with the template's
// active flag. Logs an error and returns null for an object that came from no prefab.
SceneObject* Instantiate(const SceneObject* templateObject, Transform* parent = nullptr);
SceneObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// Clones the template component's object and returns the same component of the clone.
template <class T>
T* Instantiate(const T* templateComponent, Transform* parent = nullptr) {
    if (!templateComponent) return nullptr;
    SceneObject* o = Instantiate(&templateComponent->sceneObject(), parent);
    return o ? o->template GetComponent<T>() : nullptr;
}

// The resource templates, found by name (what a game would load from its resources folder).
class Resources {
  public:
    static void Register(std::shared_ptr<Prefab> prefab);
    static const Prefab* Get(const std::string& name);
    static std::shared_ptr<const Prefab> GetShared(const std::string& name);
    static void Clear();
};

}  // namespace engine
