// Frame clock of the running engine, read through these statics. Each engine keeps its own
// (Context::time()); reading or setting it while no engine runs throws std::logic_error.
#pragma once

namespace engine {

class Time {
  public:
    static float Delta();          // scaled frame time, seconds
    static float UnscaledDelta();  // frame time ignoring the time scale
    static float FixedDelta();     // physics step, 0.02 s by default
    static void SetFixedDelta(float s);
    static float TimeScale();
    static void SetTimeScale(float s);
    static double GameTime();      // scaled seconds since start
    static double UnscaledTime();  // unscaled seconds since start
    static double RealtimeSinceStartup();
    static long FrameCount();
    static bool InFixedStep();  // true while FixedUpdate hooks run (Delta() then reads FixedDelta)
};

struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    float fixedDelta = 0.02f;
    float timeScale = 1;
    double gameTime = 0;
    double unscaledTime = 0;
    double realtime = 0;
    long frameCount = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
};

}  // namespace engine
