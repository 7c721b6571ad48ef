#include "scenes/StartupClock.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace harfriz {

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point gExecStart{};  // constant-initialised: set before any static object is made

#if defined(__linux__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
// Runs before any library's or our own static objects are made, just after the program was
// loaded: the moment this program began executing. (The kernel's start time of the process
// is its fork, which through a script that builds the game first is many seconds earlier.)
void MarkExecStart() {
    gExecStart = std::chrono::steady_clock::now();
}
__attribute__((section(".preinit_array"), used)) void (*const kMarkExecStart)() = &MarkExecStart;
#endif
// Elsewhere (and under the address sanitizer, which starts in that same early phase): when
// the static objects are made.
const bool kExecStartKnown = [] {
    if (gExecStart == Clock::time_point{}) gExecStart = Clock::now();
    return true;
}();

}  // namespace

double SecondsSinceProcessStart() {
    return std::chrono::duration<double>(Clock::now() - gExecStart).count();
}

void StartupClock::Begin() {
    engine::SceneObject* o = engine::CreateObject("StartupClock");
    engine::KeepAcrossLoads(o);
    o->AddComponent<StartupClock>();
}

void StartupClock::Start() {
    firstFrame_ = engine::Time::FrameCount();
}

void StartupClock::Update() {
    // A later frame than the first: the first one has been drawn.
    if (reported_ || engine::Time::FrameCount() <= firstFrame_) return;
    reported_ = true;
    char line[96];
    std::snprintf(line, sizeof line, "first frame drawn %.0f ms after start",
                  SecondsSinceProcessStart() * 1000);
    engine::Log::Info(line);
    engine::Destroy(&sceneObject());
}

}  // namespace harfriz
