/*
 * Looks up the running engine's TimeState on every call and reads or writes it there, keeping
 * nothing in between. The two setters replace out-of-range input before storing it.
 */
#include "engine/core/Time.h"

#include "engine/core/Context.h"

namespace engine {

namespace {
TimeState& Clock(const char* what) {
    return Context::Require(what).time();
}
}  // namespace

float Time::Delta() {
    auto& t = Clock("Time::Delta");
    // In a fixed step, speed 3 times Delta() moves 0.06 at the default step, whatever the frame
    // rate.
    return t.inFixedStep ? t.fixedDelta : t.delta;
}
float Time::UnscaledDelta() {
    return Clock("Time::UnscaledDelta").unscaledDelta;
}
float Time::FixedDelta() {
    return Clock("Time::FixedDelta").fixedDelta;
}
void Time::SetFixedDelta(float s) {
    // Zero, negative and NaN fail the test and store 0.02, so the step stays positive.
    Clock("Time::SetFixedDelta").fixedDelta = s > 0 ? s : 0.02f;
}
float Time::TimeScale() {
    return Clock("Time::TimeScale").timeScale;
}
void Time::SetTimeScale(float s) {
    Clock("Time::SetTimeScale").timeScale = s < 0 ? 0 : s;
}
double Time::GameTime() {
    return Clock("Time::GameTime").gameTime;
}
double Time::UnscaledTime() {
    return Clock("Time::UnscaledTime").unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return Clock("Time::RealtimeSinceStartup").realtime;
}
long Time::FrameCount() {
    return Clock("Time::FrameCount").frameCount;
}
bool Time::InFixedStep() {
    return Clock("Time::InFixedStep").inFixedStep;
}

}  // namespace engine
