#include "engine/core/Time.h"

namespace engine {

namespace detail {
TimeState* g_activeTime = nullptr;  // set by the running Engine
}

TimeState& CurrentTimeState() {
    static TimeState fallback;
    return detail::g_activeTime ? *detail::g_activeTime : fallback;
}

float Time::Delta() {
    auto& t = CurrentTimeState();
    return t.inFixedStep ? t.fixedDelta : t.delta;
}
float Time::UnscaledDelta() { return CurrentTimeState().unscaledDelta; }
float Time::FixedDelta() { return CurrentTimeState().fixedDelta; }
void Time::SetFixedDelta(float s) { CurrentTimeState().fixedDelta = s > 0 ? s : 0.02f; }
float Time::TimeScale() { return CurrentTimeState().timeScale; }
void Time::SetTimeScale(float s) { CurrentTimeState().timeScale = s < 0 ? 0 : s; }
double Time::GameTime() { return CurrentTimeState().gameTime; }
double Time::UnscaledTime() { return CurrentTimeState().unscaledTime; }
double Time::RealtimeSinceStartup() { return CurrentTimeState().realtime; }
long Time::FrameCount() { return CurrentTimeState().frameCount; }
bool Time::InFixedStep() { return CurrentTimeState().inFixedStep; }

}  // namespace engine
