/*
 * Steps a headless world by known amounts of time and checks what particle systems and a video
 * player have done by then. Most particle tests take a silent system, set its fields, start it
 * with Play or Emit, and count particles after each stretch of steps. A playing system ages its
 * particles before it emits new ones, so a particle born in a step has age 0 at the end of it. The
 * time scale is global, so a test that sets it to 0 sets it back to 1 before it goes on.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VideoPlayer.h"

using namespace engine;

namespace {

// A system that does nothing until a test sets its emission up.
ParticleSystem* Quiet(Harness& h, const char* name = "fx") {
    auto* ps = h.world().Create(name)->AddComponent<ParticleSystem>();
    // Clearing this after AddComponent is still early enough: a system that is only given Emit is
    // found not playing after a step.
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startLifetime = 5;
    return ps;
}

}  // namespace

TEST(ParticleSystemTest, RateEmitsEvenlyAndBurstsFireAtTheirTimes) {
    Harness h;
    ParticleSystem* rate = Quiet(h, "rate");
    rate->rateOverTime = 10;
    ParticleSystem* burst = Quiet(h, "burst");
    // The second burst fires at 0.5, 0.75 and 1.0, five particles each time, so the total ends at
    // 30 + 3 × 5 = 45.
    burst->bursts = {{.time = 0, .count = 30}, {.time = 0.5f, .count = 5, .cycles = 3, .interval = 0.25f}};
    rate->Play();
    burst->Play();

    // A step takes the bursts from its start up to, but not including, its end. The burst at 0
    // falls into this first step, the one at 0.5 into the step from 0.5 to 0.6.
    h.Step(0.1f);
    EXPECT_EQ(rate->particleCount(), 1);
    EXPECT_EQ(burst->particleCount(), 30);
    h.Steps(4, 0.1f);  // t = 0.5: the repeating burst has not come yet
    EXPECT_EQ(burst->particleCount(), 30);
    h.Step(0.1f);  // passes 0.5
    EXPECT_EQ(burst->particleCount(), 35);
    h.Steps(9, 0.1f);  // t = 1.5: passed 0.75 and 1.0 as well, nothing more
    EXPECT_EQ(burst->particleCount(), 45);
    EXPECT_EQ(rate->particleCount(), 15);
}

TEST(ParticleSystemTest, ParticlesDieAtTheirLifetimeAndAFinishedSystemStops) {
    Harness h;
    ParticleSystem* ps = Quiet(h);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = 1;
    ps->bursts = {{.time = 0, .count = 8}};
    ps->Play();
    h.Step(0.1f);  // born at the end of this frame
    h.Steps(9, 0.1f);
    ASSERT_EQ(ps->particleCount(), 8);
    EXPECT_NEAR(ps->particles()[0].age, 0.9f, 1e-4f);
    EXPECT_FALSE(ps->isEmitting());  // the 0.5 s cycle is over
    EXPECT_TRUE(ps->isPlaying());    // but its particles still live
    // The age goes to 1.1, clearly past the lifetime of 1, so rounding in the sum of the steps
    // cannot change the result.
    h.Steps(2, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystemTest, LoopingRepeatsBurstsEveryCycleAndStopLetsParticlesPlayOut) {
    Harness h;
    ParticleSystem* ps = Quiet(h);
    ps->duration = 1;
    ps->bursts = {{.time = 0, .count = 4}};
    ps->Play();
    h.Steps(25, 0.1f);  // cycles starting at 0, 1 and 2
    EXPECT_EQ(ps->particleCount(), 12);
    ps->Stop();
    // Stop ends the playing state at once even though particles are alive. A system that runs out
    // by itself keeps it until the last particle dies.
    EXPECT_FALSE(ps->isPlaying());
    h.Steps(10, 0.1f);
    EXPECT_EQ(ps->particleCount(), 12);
    h.Steps(40, 0.1f);  // the last four were born at 2.1 s and live 5 s
    EXPECT_EQ(ps->particleCount(), 0);
    // Playing again starts the clock from 0, so the burst at 0 fires once more.
    ps->Play();
    h.Step(0.1f);
    EXPECT_EQ(ps->particleCount(), 4);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, MotionGravityColourAndSizeFollowTheDescription) {
    Harness h;
    ParticleSystem* ps = Quiet(h);
    ps->transform().SetPosition({10, 0, 0});
    ps->shape = ParticleShape::Cone;
    // With no radius and no angle the particle starts at the emitter and goes along +y, which
    // takes chance out of the numbers below.
    ps->radius = 0;
    ps->angle = 0;  // straight up
    ps->startSpeed = 4;
    ps->gravityModifier = 1;
    ps->startColor = {1, 0.5f, 0, 1};
    ps->colorOverLifetimeEnabled = true;
    // The curve multiplies the start colour: white leaves green at 0.5, while alpha runs from 1 to
    // 0 and is 0.875 at 0.25 s of 2 s.
    ps->colorOverLifetime.SetKeys({{Color::White(), 0}}, {{1, 0}, {0, 1}});
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = AnimationCurve({{0, 1, -1, -1}, {1, 0, -1, -1}});  // linear 1 -> 0
    ps->startLifetime = 2;
    ps->Emit(1);
    h.Step(0.25f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    // The velocity changes first and the position then moves by the new value: 4 - 2.4525 =
    // 1.5475, and 1.5475 × 0.25 is about 0.387. Moving by the old velocity would give 1.
    EXPECT_NEAR(p.velocity.y, 4 - 9.81f * 0.25f, 1e-4f);
    EXPECT_NEAR(p.position.y, (4 - 9.81f * 0.25f) * 0.25f, 1e-4f);  // one explicit Euler step
    EXPECT_NEAR(ps->WorldPosition(p).x, 10, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.875f, 1e-4f);  // an eighth of its life
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 0.875f, 1e-4f);
    EXPECT_FALSE(ps->isPlaying());  // Emit does not start the emitter

    // World-space particles stay where they were born when the emitter moves.
    ps->simulationSpace = ParticleSpace::World;
    ps->gravityModifier = 0;
    ps->Clear();
    ps->Emit(1);
    // The emitter moves only after the birth at x = 10. A particle kept in local space would now
    // be reported at -5.
    ps->transform().SetPosition({-5, 0, 0});
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 10, 1e-4f);
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [] {
        Harness h({.randomSeed = 7});
        ParticleSystem* ps = Quiet(h);
        ps->shape = ParticleShape::Circle;
        ps->rateOverTime = 30;
        ps->startSpeed = {1, 3};
        ps->startSize = {0.5f, 1};
        ps->Play();
        h.Steps(20);
        std::vector<Vector3> out;
        // Adding the size to x lets one vector comparison cover the size as well as the position.
        for (const Particle& p : ps->particles()) out.push_back(p.position + Vector3{p.size, 0, 0});
        return out;
    };
    auto a = run(), b = run();
    // Two empty lists would be equal too, so there must be some particles to compare.
    ASSERT_GT(a.size(), 5u);
    EXPECT_EQ(a, b);
    // Circle particles fly away from the centre.
    Harness h;
    ParticleSystem* ps = Quiet(h);
    ps->shape = ParticleShape::Circle;
    // No step follows, so these are the positions and velocities at birth, with the default radius
    // and speed.
    ps->Emit(20);
    for (const Particle& p : ps->particles()) {
        EXPECT_LE(p.position.Length(), 1.0001f);
        EXPECT_NEAR(p.velocity.Length(), 5, 1e-3f);
        if (p.position.Length() > 1e-3f) {
            EXPECT_GT(Vector3::Dot(p.position, p.velocity), 0);
        }
    }
}

TEST(ParticleSystemTest, PausedGameTimeFreezesParticlesUnlessUnscaled) {
    Harness h;
    ParticleSystem* scaled = h.world().Create("scaled")->AddComponent<ParticleSystem>();
    scaled->rateOverTime = 10;  // set after AddComponent: playing on enable still honours it
    auto* unscaled = h.world().Create("unscaled")->AddComponent<ParticleSystem>();
    unscaled->rateOverTime = 10;
    unscaled->useUnscaledTime = true;
    Time::SetTimeScale(0);
    h.Steps(10, 0.1f);
    EXPECT_TRUE(scaled->isPlaying());
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_EQ(unscaled->particleCount(), 10);
    Time::SetTimeScale(1);
    // The second spent at time scale 0 is not made up for: 0.1 s at 10 per second gives one
    // particle.
    h.Step(0.1f);
    EXPECT_EQ(scaled->particleCount(), 1);
    // Turning an object off and on plays its system again from the start.
    scaled->Stop(true);
    scaled->sceneObject().SetActive(false);
    scaled->sceneObject().SetActive(true);
    h.Step(0.1f);
    EXPECT_TRUE(scaled->isPlaying());
    // One step after reactivation the clock shows just that step, so it began again at 0.
    EXPECT_NEAR(scaled->time(), 0.1f, 1e-5f);
}

TEST(VideoPlayerTest, ClockRunsOnUnscaledTimeLoopsAndStopsAtTheEnd) {
    Harness h;
    auto* v = h.world().Create("video")->AddComponent<VideoPlayer>();
    v->clip = "video/bg.webm";
    v->length = 2;
    v->isLooping = true;
    int ends = 0;
    v->loopPointReached = [&](VideoPlayer&) { ++ends; };
    h.Step(0.5f);
    EXPECT_DOUBLE_EQ(v->time(), 0);  // not playing yet
    v->Play();
    Time::SetTimeScale(0);
    // 2.5 s pass on a clip of 2 s, so the clock wraps once and stands at 0.5, although the time
    // scale is 0.
    h.Steps(5, 0.5f);
    Time::SetTimeScale(1);
    EXPECT_NEAR(v->time(), 0.5, 1e-6);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(v->isPlaying());

    v->Pause();
    h.Step(0.5f);
    EXPECT_NEAR(v->time(), 0.5, 1e-6);
    EXPECT_TRUE(v->isPaused());
    v->isLooping = false;
    v->Play();
    // Resumed at 0.5, the clock would reach 2.5. Without looping it is held at the length, playing
    // ends, and the callback fires a second time.
    h.Steps(4, 0.5f);
    EXPECT_FALSE(v->isPlaying());
    EXPECT_DOUBLE_EQ(v->time(), 2);
    EXPECT_EQ(ends, 2);
    v->Stop();
    EXPECT_DOUBLE_EQ(v->time(), 0);
    v->SetTime(-3);
    EXPECT_DOUBLE_EQ(v->time(), 0);
}
