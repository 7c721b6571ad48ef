/*
 * Runs an emitter as a clock that turns elapsed time into births, and moves the particles already
 * born. Each animation step first settles a pending automatic start and then simulates, where
 * ageing, removal and motion come before emission, so newborns are not moved in their first step.
 * Rate, bursts and manual emission all end in the same spawning routine, which enforces the
 * particle cap. Living particles keep moving whether or not the emitter is playing.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
constexpr float kMinDuration = 1e-3f;  // a zero-length looping cycle would never advance

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

float MinMax::Sample() const {
    return min == max ? min : Random::Range(min, max);
}

// An explicit start or stop cancels the pending automatic one, so the caller's choice stands. A
// finished cycle whose particles are still dying may be restarted; those particles are kept.
void ParticleSystem::Play() {
    autoPlayPending_ = false;
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
    rateAccumulator_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    autoPlayPending_ = false;
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

bool ParticleSystem::isEmitting() const {
    return playing_ && emitting_;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::Local ? transform().TransformPoint(p.position) : p.position;
}

void ParticleSystem::Spawn() {
    // At the cap the birth is dropped, not postponed: the caller has already counted it.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos, dir;
    if (shape == ParticleShape::Circle) {
        Vector2 u = Random::InsideUnitCircle();
        pos = Vector3{u.x, u.y, 0} * radius;
        float len = u.Length();
        if (len > 1e-6f) {
            dir = {u.x / len, u.y / len, 0};
        } else {
            float a = Random::Range(0.0f, 2 * kPi);
            dir = {std::cos(a), std::sin(a), 0};
        }
    } else {
        pos = {Random::Range(-radius, radius), 0, 0};
        float spread = Random::Range(-angle, angle) * kDeg2Rad;
        // The angle is measured from +y, positive towards -x: 90 degrees gives (-1, 0).
        dir = {-std::sin(spread), std::cos(spread), 0};
    }
    Particle p;
    // The order of these draws is part of the result: swapping two of them changes the particles a
    // given seed produces.
    float speed = startSpeed.Sample();
    p.lifetime = startLifetime.Sample();
    p.startSize = p.size = startSize.Sample();
    p.rotation = startRotation.Sample();
    p.angularVelocity = angularVelocity.Sample();
    p.startColor = p.color = startColor;
    if (colorOverLifetimeEnabled) p.color = Multiply(p.startColor, colorOverLifetime.Evaluate(0));
    if (sizeOverLifetimeEnabled) p.size = p.startSize * sizeOverLifetime.Evaluate(0);
    if (simulationSpace == ParticleSpace::Local) {
        p.position = pos;
        p.velocity = dir * speed;
    } else {
        // Converted once at birth, so moving the object later does not drag the particle along.
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to) {
    for (const ParticleBurst& b : bursts) {
        int cycles = b.cycles;
        // A zero interval would otherwise repeat at the same instant without end when cycles is 0.
        float step = std::max(b.interval, 1e-4f);
        for (int k = 0; cycles <= 0 || k < cycles; ++k) {
            float at = b.time + static_cast<float>(k) * step;
            if (at >= to || at >= std::max(duration, kMinDuration)) break;
            if (at >= from) Emit(b.count);
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;

    // Age, retire, then move what lives on.
    for (Particle& p : particles_) p.age += dt;
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    Vector3 g{0, -kGravity * gravityModifier, 0};
    // Local velocities use the object's axes, so world gravity is turned into them. For an object
    // rotated 90 degrees it becomes a pull along local -x.
    if (simulationSpace == ParticleSpace::Local) g = transform().rotation().Inverse() * g;
    for (Particle& p : particles_) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        float t = p.normalizedAge();
        p.color =
            colorOverLifetimeEnabled ? Multiply(p.startColor, colorOverLifetime.Evaluate(t)) : p.startColor;
        p.size = sizeOverLifetimeEnabled ? p.startSize * sizeOverLifetime.Evaluate(t) : p.startSize;
    }

    if (playing_ && emitting_) {
        float span = dt;
        // Only the time left after the delay reaches the clock: 0.25 s of delay and a 0.5 s step
        // leave a span of 0.25.
        if (delayLeft_ > 0) {
            delayLeft_ -= span;
            span = delayLeft_ < 0 ? -delayLeft_ : 0;
            delayLeft_ = std::max(0.0f, delayLeft_);
        }
        float cycle = std::max(duration, kMinDuration);
        float from = time_, to = time_ + span;
        // Splits a step that crosses the cycle's end. With duration 5, clock 4.5 and a 1 s step,
        // this pass covers 4.5 to 5 and the block below covers 0 to 0.5.
        while (span > 0 && to >= cycle) {
            rateAccumulator_ += static_cast<double>(rateOverTime) * (cycle - from);
            EmitBursts(from, cycle);
            if (!looping) {
                emitting_ = false;
                from = to = cycle;
                break;
            }
            to -= cycle;
            from = 0;
        }
        if (emitting_ && to > from) {
            rateAccumulator_ += static_cast<double>(rateOverTime) * (to - from);
            EmitBursts(from, to);
        }
        time_ = to;
        // The fraction is carried over: rate 10 with 0.016 s steps adds 0.16 each time, so the
        // seventh step emits one particle and keeps 0.12.
        int n = static_cast<int>(std::floor(rateAccumulator_));
        rateAccumulator_ -= n;
        Emit(n);
    }
    // A finished cycle stays "playing" until its last particle has died.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform().position(), {}};
    Bounds b{WorldPosition(particles_.front()), {}};
    Vector3 scale = transform().lossyScale();
    // World-space sizes are already in world units; local ones grow with the object's larger xy
    // scale.
    float k =
        simulationSpace == ParticleSpace::Local ? std::max(std::fabs(scale.x), std::fabs(scale.y)) : 1.0f;
    for (const Particle& p : particles_) {
        Vector3 c = WorldPosition(p);
        float h = p.size * k * 0.5f;
        b.Encapsulate(c - Vector3{h, h, 0});
        b.Encapsulate(c + Vector3{h, h, 0});
    }
    return b;
}

void ParticleSystem::OnEnable() {
    autoPlayPending_ = true;
}

void ParticleSystem::AnimationStep() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake) Play();
    }
    Simulate(useUnscaledTime ? Time::UnscaledDelta() : Time::Delta());
}

}  // namespace engine
