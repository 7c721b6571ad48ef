// A piece of a scene object. Components live as long as their object; hold one across
// frames only through Ref<T>.
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Lifetime {
  public:
    virtual ~Component() = default;
    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    // Another component of the same object (defined in SceneObject.h).
    template <class T>
    T* GetComponent() const;
    // Whether this component's hooks should run: always for plain components.
    virtual bool IsBehaviour() const { return false; }

  protected:
    bool attached() const { return owner_ != nullptr; }

  private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
};

}  // namespace engine
