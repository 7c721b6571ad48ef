// A static field whose value belongs to the running engine:
//
//   static inline engine::PerEngine<int> collectCoins{"Shop.collectCoins", 0};
//
// reads and assigns like the plain static it replaces (Shop::collectCoins += 5, a pointer's
// or a Ref's members through ->, * for the value itself), but each engine starts from the
// initial value and drops its own value when it ends, so two engines made one after the other
// (as tests make them) never share it. Each field registers its name once at program start
// and gets an index for good; a read is one lookup of the running engine plus a vector index.
// Read or assigned with no engine running it throws std::logic_error naming the field.
// Main thread only, like the objects that use these fields.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Context.h"

namespace engine {

// Every registered field's name, in registration order (its index).
const std::vector<std::string>& PerEngineNames();
// Whether the running engine holds a value of the named field (made at its first use there).
bool PerEngineHasValue(const std::string& name);
// Makes the running engine's value of the named field (its initial value) if it has none;
// false for a name nobody registered.
bool PerEngineTouch(const std::string& name);

namespace detail {
size_t RegisterPerEngine(const char* name, std::function<void()> touch);
// The running engine's value slots, with `index` present; throws naming `name` when no
// engine runs.
std::shared_ptr<void>& PerEngineSlot(size_t index, const char* name);
}  // namespace detail

template <class T>
class PerEngine {
  public:
    explicit PerEngine(const char* name, T initial = T{})
        : name_(name),
          index_(detail::RegisterPerEngine(name, [this] { Get(); })),
          initial_(std::move(initial)) {}
    PerEngine(const PerEngine&) = delete;
    PerEngine& operator=(const PerEngine&) = delete;

    const char* name() const { return name_; }
    const T& initial() const { return initial_; }

    // The running engine's value, made from the initial value on first use.
    T& Get() const {
        std::shared_ptr<void>& slot = detail::PerEngineSlot(index_, name_);
        if (!slot) slot = std::make_shared<T>(initial_);
        return *static_cast<T*>(slot.get());
    }
    operator T&() const { return Get(); }
    // A Ref's or a smart pointer's own get().
    auto get() const requires requires(T& t) { t.get(); }
    { return Get().get(); }
    T& operator*() const { return Get(); }

    template <class U>
    PerEngine& operator=(U&& value) requires std::is_assignable_v<T&, U&&> {
        Get() = std::forward<U>(value);
        return *this;
    }
    template <class U>
    PerEngine& operator+=(U&& value) requires requires(T& t) {
        t += std::forward<U>(value);
    }
    {
        Get() += std::forward<U>(value);
        return *this;
    }
    template <class U>
    PerEngine& operator-=(U&& value) requires requires(T& t) {
        t -= std::forward<U>(value);
    }
    {
        Get() -= std::forward<U>(value);
        return *this;
    }
    T& operator++() requires requires(T& t) { ++t; }
    { return ++Get(); }
    T operator++(int) requires requires(T& t) { t++; }
    { return Get()++; }

    // A pointer's pointee; a class with its own -> (a Ref, an optional) forwards to it; any
    // other class's members.
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) {
            return Get();
        } else if constexpr (requires(T & t) { t.operator->(); }) {
            return Get().operator->();
        } else {
            return &Get();
        }
    }

    template <class... A>
    decltype(auto) operator()(A&&... args) const requires std::is_invocable_v<T&, A&&...> {
        return Get()(std::forward<A>(args)...);
    }

    // Classes only: a scalar converts through T& already.
    explicit operator bool() const requires(std::is_class_v<T>&& std::is_constructible_v<bool, const T&>) {
        return static_cast<bool>(Get());
    }

    // Ranges (a list of the live objects of a type) iterate as they are.
    auto begin() const requires requires(T& t) { t.begin(); }
    { return Get().begin(); }
    auto end() const requires requires(T& t) { t.end(); }
    { return Get().end(); }

    // Test failures print the value.
    template <class Out>
    friend Out& operator<<(Out& out, const PerEngine& v) requires requires(Out& o, const T& t) {
        o << t;
    }
    { return out << v.Get(); }

    template <class U>
    bool operator==(const U& other) const requires requires(const T& t) {
        t == other;
    }
    { return Get() == other; }

  private:
    const char* name_;
    size_t index_;
    T initial_;
};

}  // namespace engine
