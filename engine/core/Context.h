// The running engine as the layers below the engine object see it: its world, and one
// instance per engine of every service a module keeps (the scene list, the cameras, the
// devices of the back end). Modules reach their state through Context::Get(), so two engines
// made one after the other in one process (as tests make them) never share any of it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

class World;
bool PerEngineHasValue(const std::string& name);
namespace detail {
std::shared_ptr<void>& PerEngineSlot(size_t index, const char* name);
}

class Context {
  public:
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The running engine; Get() aborts with a message when there is none.
    static Context& Get();
    static Context* Current();
    // The running engine for a service that needs one; with none running it throws
    // std::logic_error naming `what` (the service asked for), so code that runs without an
    // engine fails plainly instead of reading a shared default.
    static Context& Require(const char* what);

    World& world() { return *world_; }
    // This engine's frame clock (read through Time).
    TimeState& time() { return time_; }

    // This engine's instance of a module's state, made on first use (T needs a default
    // constructor) and destroyed with the engine, after its objects.
    template <class T>
    T& State() {
        return State<T>([](T&) {});
    }
    // The same, calling `init` on the new instance (under the lock) when this call makes it.
    template <class T, class Init>
    T& State(Init&& init) {
        std::lock_guard lock(mutex_);
        Slot& s = SlotFor(SlotOf<T>());
        if (!s.owned) {
            auto made = std::make_shared<T>();
            init(*made);
            s.raw = made.get();
            s.owned = std::move(made);
        }
        return *static_cast<T*>(s.raw);
    }

    // A service provided from outside (a device of the back end), looked up at each call so
    // a back end may swap it; null when nobody provides one.
    template <class T>
    T* Find() {
        std::lock_guard lock(mutex_);
        Slot& s = SlotFor(SlotOf<T>());
        if (s.get) return static_cast<T*>(s.get());
        return static_cast<T*>(s.raw);
    }
    template <class T>
    void Provide(std::function<T*()> get) {
        std::lock_guard lock(mutex_);
        SlotFor(SlotOf<T>()).get = [get = std::move(get)]() -> void* { return get(); };
    }

  protected:
    // Becomes the running engine; aborts when another one runs.
    explicit Context(World& world);
    ~Context();
    // Drops every module state (the engine calls it once its objects are gone).
    void ClearStates();

  private:
    struct Slot {
        std::shared_ptr<void> owned;
        void* raw = nullptr;
        std::function<void*()> get;
    };
    // Slot numbers are handed out once per type for the whole program; only the slots
    // themselves belong to an engine.
    static size_t NextSlot();
    template <class T>
    static size_t SlotOf() {
        static const size_t slot = NextSlot();
        return slot;
    }
    Slot& SlotFor(size_t index) {
        if (index >= slots_.size()) slots_.resize(index + 1);
        return slots_[index];
    }

    friend std::shared_ptr<void>& detail::PerEngineSlot(size_t, const char*);
    friend bool PerEngineHasValue(const std::string& name);

    World* world_;
    TimeState time_;
    // The values of the PerEngine fields (engine/core/PerEngine.h), by their index.
    std::vector<std::shared_ptr<void>> perEngine_;
    // Worker threads look services up too (the data folder, settings); a state's constructor
    // may ask for another state, hence recursive.
    std::recursive_mutex mutex_;
    std::vector<Slot> slots_;
};

// The running engine's T, for the platform services game code reaches through static
// conveniences (Paths, Prefs, Settings). With no engine running it is one process-wide T
// that collects what is set up before an engine starts (the app's command line, a test's data
// folder); the engine takes that over the first time it asks for T and the process-wide one
// starts empty again, so no two engines share one. T provides TakeOver(T& before).
template <class T>
T& EngineState() {
    static T beforeStart;
    Context* c = Context::Current();
    if (!c) return beforeStart;
    return c->State<T>([](T& fresh) { fresh.TakeOver(beforeStart); });
}

}  // namespace engine
