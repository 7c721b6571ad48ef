#include "engine/platform/StorageFailures.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

struct FailureState {
    int count = 0;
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
        Log::Error("cannot save to " + where.string() + ": " + problem + " (kept in memory only)");
        auto& s = State();
        ++s.count;
        if (!s.first) s.first = StorageFailure{where, problem};
    } catch (...) {
        // Out of memory while reporting; the value is still in memory.
    }
}

std::optional<StorageFailure> StorageFailures::TakeUnannounced() {
    auto& s = State();
    if (s.announced || !s.first) return std::nullopt;
    s.announced = true;
    return s.first;
}

int StorageFailures::Count() {
    return State().count;
}

void StorageFailures::Reset() {
    State() = FailureState();
}

}  // namespace engine
