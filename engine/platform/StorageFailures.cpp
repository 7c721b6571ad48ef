#include "engine/platform/StorageFailures.h"

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Prefs may write from the worker thread, the save store from the main thread.
struct FailureState {
    std::mutex mu;
    int count = 0;
    int inEpisode = 0;  // failures since the last write that worked
    std::atomic<bool> failing{false};
    bool announced = false;
    std::optional<StorageFailure> first;
};
FailureState& State() {
    static FailureState s;
    return s;
}

}  // namespace

void StorageFailures::Report(const std::filesystem::path& where, const std::string& problem) noexcept {
    try {
        auto& s = State();
        std::lock_guard lock(s.mu);
        ++s.count;
        if (s.inEpisode++ == 0)
            Log::Error("cannot save to " + where.string() + ": " + problem + " (kept in memory only)");
        s.failing = true;
        if (!s.first) s.first = StorageFailure{where, problem};
    } catch (...) {
        // Out of memory while reporting; the value is still in memory.
    }
}

void StorageFailures::Recovered() noexcept {
    auto& s = State();
    if (!s.failing) return;  // the usual case, without taking the lock
    try {
        std::lock_guard lock(s.mu);
        if (s.inEpisode == 0) return;
        Log::Info("saving works again (" + std::to_string(s.inEpisode) +
                  (s.inEpisode == 1 ? " write" : " writes") + " had failed)");
        s.inEpisode = 0;
        s.failing = false;
    } catch (...) {
    }
}

std::optional<StorageFailure> StorageFailures::Unannounced() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    if (s.announced) return std::nullopt;
    return s.first;
}

void StorageFailures::Acknowledge() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    if (s.first) s.announced = true;
}

std::optional<StorageFailure> StorageFailures::TakeUnannounced() {
    auto failure = Unannounced();
    if (failure) Acknowledge();
    return failure;
}

int StorageFailures::Count() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    return s.count;
}

void StorageFailures::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.count = 0;
    s.inEpisode = 0;
    s.failing = false;
    s.announced = false;
    s.first.reset();
}

}  // namespace engine
