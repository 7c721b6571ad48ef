// Lifetime tokens and Ref<T>, the weak handle that reads empty once its target is gone.
#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at. The token dies when the engine really destroys
// the object (at the end of the frame in which destruction was requested).
class Lifetime {
  public:
    Lifetime() : alive_(std::make_shared<char>(1)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() = default;
    std::weak_ptr<char> LifeToken() const { return alive_; }
    bool IsAlive() const { return alive_ != nullptr; }

  protected:
    void EndLife() { alive_.reset(); }

  private:
    std::shared_ptr<char> alive_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), token_(p ? p->LifeToken() : std::weak_ptr<char>{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), token_(o.get() ? o.get()->LifeToken() : std::weak_ptr<char>{}) {}

    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
