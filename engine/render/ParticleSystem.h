// A particle emitter and its CPU simulation. The simulation runs in the engine's animation
// phase with Time::Delta() (or the unscaled frame time) and draws every random number from
// the engine's Random, so a seed gives the same particles in every back end; the window
// back end only draws particles() as sprites.
//
// Per step of dt: living particles age by dt and die once their age reaches their lifetime;
// the others fall by gravity and move by their velocity; then the emitter's clock advances
// and new particles are born (age 0) from the rate and from the bursts whose time the clock
// passed, at a random point of the shape, flying away from it at the start speed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"
#include "engine/render/Renderer.h"

namespace engine {

// A constant (min == max) or a uniform random value in [min, max] per particle.
struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
    float Sample() const;  // draws from Random only when min != max
    constexpr bool operator==(const MinMax&) const = default;
};

enum class ParticleSpace { Local, World };

// Circle: born inside a circle of `radius` in the object's xy plane, flying outward from
// its centre (a random direction at the very centre).
// Cone: born on a segment of length 2 × radius along the object's x axis, flying up the
// object's +y, spread at most `angle` degrees to either side (a 2D cone).
enum class ParticleShape { Circle, Cone };

struct ParticleBurst {
    float time = 0;  // seconds into the emitter's cycle
    int count = 10;
    int cycles = 1;          // repetitions per cycle of the emitter; 0 = until the cycle ends
    float interval = 0.01f;  // seconds between repetitions
    constexpr bool operator==(const ParticleBurst&) const = default;
};

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;
    float rotation = 0;  // degrees about z
    float angularVelocity = 0;
    float startSize = 1;
    float size = 1;
    Color startColor;
    Color color;
    float age = 0;
    float lifetime = 1;
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Renderer {
  public:
    // ---- emitter description ----
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    // Start playing when enabled (at the next animation step, so that fields set right after
    // AddComponent count).
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    float startDelay = 0;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};    // degrees
    MinMax angularVelocity{0};  // degrees per second
    Color startColor = Color::White();
    // Multiplies the start colour over each particle's life, when enabled.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    // Multiplies the start size over each particle's life (curve over 0..1), when enabled.
    bool sizeOverLifetimeEnabled = false;
    AnimationCurve sizeOverLifetime;
    float gravityModifier = 0;  // × 9.81 world units/s² downward (-y of the world)
    int maxParticles = 1000;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float radius = 1;
    float angle = 25;    // cone half-angle, degrees
    std::string sprite;  // art asset path; empty = a soft round dot

    // ---- control ----
    // Starts emitting from the beginning of a cycle; no effect while already playing.
    void Play();
    // Stops emitting; the living particles play out unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now, whether playing or not.
    void Emit(int count);
    // Emitting, or a finished non-looping cycle whose particles are still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // ---- simulation ----
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // A particle's position in world units, whatever the simulation space.
    Vector3 WorldPosition(const Particle& p) const;
    // Advances by `dt` seconds (the engine calls it every frame while enabled).
    void Simulate(float dt);

    DrawKind drawKind() const override { return DrawKind::Particles; }

    Bounds bounds() const override;

    void OnEnable() override;
    void AnimationStep() override;

  private:
    void Spawn();
    void EmitBursts(float from, float to);

    bool playing_ = false;
    bool emitting_ = false;
    bool autoPlayPending_ = false;
    float delayLeft_ = 0;
    float time_ = 0;
    double rateAccumulator_ = 0;
    std::vector<Particle> particles_;
};

}  // namespace engine
