// Animation clips: named property tracks driven by keyframe curves, plus events at given
// times, and the two pieces both players (Animation and Animator) share: the binder that
// writes a clip's values into an object tree, and the playback clock that wraps time and
// works out which events are due.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;
class Component;
class ColorTarget;

enum class WrapMode {
    Once,      // plays to the end, holds the last frame and stops
    Loop,      // starts over at the end
    PingPong,  // runs forward, then backward, and so on
};

// What a track drives on its target object.
enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,  // local position
    ScaleX,
    ScaleY,
    ScaleZ,     // local scale
    RotationZ,  // local rotation about z, degrees
    ColorR,
    ColorG,
    ColorB,
    ColorA,  // one channel of the target's ColorTarget (sprite, text, image)
    // Alpha of every ColorTarget in the target's subtree, as a factor on each one's own alpha
    // (so a window fades as a whole and a half-transparent child stays half as opaque).
    GroupAlpha,
    Active,  // the target's active flag: value > 0.5 is active
};

struct AnimationTrack {
    std::string path;  // child path from the animated object: "" itself, "Letter", "a/b"
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;        // seconds into the clip
    std::string function;  // handler name, sent to the animated object's behaviours
};

class AnimationClip {
  public:
    AnimationClip() = default;
    // length <= 0: the clip lasts until its last key or event.
    explicit AnimationClip(std::string name, float length = 0, WrapMode wrap = WrapMode::Once);

    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Builders, chainable.
    AnimationClip& Track(std::string path, AnimatedProperty property, AnimationCurve curve);
    AnimationClip& Track(AnimatedProperty property, AnimationCurve curve) {
        return Track("", property, std::move(curve));
    }
    AnimationClip& Event(float time, std::string function);
    AnimationClip& SetLength(float seconds);

    // Seconds: the given length, else the last key or event time (0 for an empty clip).
    float length() const;
    // Clip time at `time` seconds since the start, after the clip's (or the given) wrap mode.
    float WrapTime(double time) const { return WrapTime(time, wrapMode); }
    float WrapTime(double time, WrapMode wrap) const;
    // A clip of length 0 that holds this clip's values at `time` (no events): a rest pose.
    AnimationClip Pose(std::string poseName, float time) const;

    // Writes every track's value at clip time `time` into the tree under `root`, without a
    // player (no events). Missing targets are skipped.
    void SampleAt(SceneObject& root, float time) const;

  private:
    float length_ = 0;
};

// Writes clip values into an object tree. A player keeps one, so that it can remember the
// base alphas its group fades scale and warn once per missing target.
class AnimationBinder {
  public:
    void Apply(const AnimationClip& clip, float time, SceneObject& root);

  private:
    struct Faded {
        Ref<Component> component;
        ColorTarget* target = nullptr;
        float base = 1;     // the target's own alpha
        float applied = 1;  // the factor last written
    };
    void ApplyGroupAlpha(SceneObject& target, float factor);
    void WarnOnce(const std::string& key, const std::string& message);

    std::vector<Faded> faded_;
    std::unordered_set<std::string> warned_;
};

// Playback clock of one clip: unwrapped time, the wrap mode, and which events fall into
// each step. The first step after Start does not advance, so a clip is seen at its start
// time (and events at that time fire) in the frame it was started.
class ClipPlayback {
  public:
    void Start(std::shared_ptr<const AnimationClip> clip, WrapMode wrap, double startTime = 0);
    void Stop();

    // Advances by `dt` seconds of clip time (>= 0) and returns the handler names of the
    // events passed, in order: each event fires once per pass, including one exactly at the
    // end of a Once clip. A Once clip that reaches its end stops at its last frame.
    std::vector<std::string> Advance(double dt);

    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    bool playing() const { return playing_; }
    WrapMode wrap() const { return wrap_; }
    // Seconds since the start (not wrapped; a finished Once clip reads its length).
    double time() const { return time_; }
    void SetTime(double t);
    // Time within the clip after wrapping.
    float clipTime() const;
    // time / length, not wrapped (1.5 is halfway through the second pass); 1 once a Once clip ends.
    float normalizedTime() const;

  private:
    std::shared_ptr<const AnimationClip> clip_;
    WrapMode wrap_ = WrapMode::Once;
    double time_ = 0;
    bool playing_ = false;
    bool fresh_ = false;
};

}  // namespace engine
