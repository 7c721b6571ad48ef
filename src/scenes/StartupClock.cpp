#include "scenes/StartupClock.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#ifdef __linux__
#include <time.h>
#include <unistd.h>
#endif

namespace harfriz {

namespace {

// Taken while the program's static objects are made, before main.
const auto kLoaded = std::chrono::steady_clock::now();

#ifdef __linux__
// The process start in seconds since boot (field 22 of /proc/self/stat, in clock ticks),
// or a negative number when it cannot be read.
double ProcessStartSinceBoot() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name (field 2) is in parentheses and may hold spaces: count after it.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) return std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return -1;
}
#endif

}  // namespace

double SecondsSinceProcessStart() {
#ifdef __linux__
    timespec now{};
    const double start = ProcessStartSinceBoot();
    if (start >= 0 && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        const double since = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start;
        if (since >= 0) return since;
    }
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kLoaded).count();
}

void StartupClock::Begin() {
    engine::SceneObject* o = engine::CreateObject("StartupClock");
    engine::KeepAcrossLoads(o);
    o->AddComponent<StartupClock>();
}

void StartupClock::Start() { firstFrame_ = engine::Time::FrameCount(); }

void StartupClock::Update() {
    // A later frame than the first: the first one has been drawn.
    if (reported_ || engine::Time::FrameCount() <= firstFrame_) return;
    reported_ = true;
    char line[96];
    std::snprintf(line, sizeof line, "first frame drawn %.0f ms after start", SecondsSinceProcessStart() * 1000);
    engine::Log::Info(line);
    engine::Destroy(&sceneObject());
}

}  // namespace harfriz
