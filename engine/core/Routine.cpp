/*
 * Makes awaiters whose conditions capture what they wait for.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

ConditionAwaiter Wait(float seconds) {
    // The due time is fixed at this call, not at the co_await.
    double due = Time::GameTime() + seconds;
    return {[due] { return Time::GameTime() >= due; }};
}

ConditionAwaiter WaitRealtime(float seconds) {
    double due = Time::UnscaledTime() + seconds;
    return {[due] { return Time::UnscaledTime() >= due; }};
}

ConditionAwaiter NextFrame() {
    // An empty condition holds at the next routine phase.
    return {nullptr};
}

ConditionAwaiter Until(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

}  // namespace engine
