/*
 * Keeps the single pointer to the running engine's context. Get, Current and Require read the same
 * pointer and differ when it is null: abort, null, or an exception. The destructor clears the
 * states before dropping the pointer, so their destructors can still reach the context.
 */
#include "engine/core/Context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
Context* g_current = nullptr;
}

Context::Context(World& world) : world_(&world) {
    if (g_current) {
        std::fprintf(stderr, "engine: a second Engine was created while one is running\n");
        std::abort();
    }
    g_current = this;
}

Context::~Context() {
    ClearStates();
    if (g_current == this) g_current = nullptr;
}

Context& Context::Get() {
    if (!g_current) {
        std::fprintf(stderr, "engine: no Engine is running\n");
        std::abort();
    }
    return *g_current;
}

Context* Context::Current() {
    return g_current;
}

Context& Context::Require(const char* what) {
    if (!g_current)
        throw std::logic_error(std::string(what) +
                               ": no engine is running (make an Engine or a Harness first)");
    return *g_current;
}

void Context::ClearStates() {
    // Moved out first: a state's destructor may still look a service up.
    std::vector<Slot> gone;
    std::vector<std::shared_ptr<void>> goneValues;
    {
        // Held only for the swap, so the destructors below run without the lock.
        std::lock_guard lock(mutex_);
        gone = std::move(slots_);
        slots_.clear();
        goneValues = std::move(perEngine_);
        perEngine_.clear();
    }
    goneValues.clear();
    gone.clear();
}

size_t Context::NextSlot() {
    // Atomic because two types may ask for their first slot on different threads at once.
    static std::atomic<size_t> next{0};
    return next++;
}

}  // namespace engine
