// The animator: a state machine of animation clips driven by parameters. Each state plays
// one clip; transitions (from a state or from any state) are taken at once when their
// conditions hold. Stepped in the engine's animation phase; events of the current state's
// clip call the named handlers of the object's behaviours, like Animation's.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

struct AnimatorCondition {
    enum class Mode {
        If,        // bool true / trigger set (a trigger is consumed when its transition is taken)
        IfNot,     // bool false
        Equals,    // int ==
        NotEqual,  // int !=
        Greater,   // int or float >
        Less,      // int or float <
    };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // "" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Taken only once the source state's normalized time reached this (unset: at any time).
    std::optional<float> exitTime;
    // Any-state transitions into the state already playing are skipped unless this is set.
    bool canTransitionToSelf = false;
    // Normalized time the destination starts at (1: straight to the end pose of a Once clip).
    float offset = 0;

    // Chainable condition builders.
    AnimatorTransition& If(const std::string& p);
    AnimatorTransition& IfNot(const std::string& p);
    AnimatorTransition& Trigger(const std::string& p) { return If(p); }
    AnimatorTransition& Equals(const std::string& p, int v);
    AnimatorTransition& NotEqual(const std::string& p, int v);
    AnimatorTransition& Greater(const std::string& p, float v);
    AnimatorTransition& Less(const std::string& p, float v);
    AnimatorTransition& AfterExitTime(float normalized = 1) {
        exitTime = normalized;
        return *this;
    }
    AnimatorTransition& StartAt(float normalized) {
        offset = normalized;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: an empty state that writes nothing
    float speed = 1;
    WrapMode wrap = WrapMode::Once;  // taken from the clip when the state is added
};

// The default window clips: they animate the window object itself (local scale, local y
// and the alpha of everything under it) and suit a window that rests at local y 0.
struct WindowClips {
    // Scale 0.8 -> 1 with the alpha going 0 -> 1, 0.25 s.
    static AnimationClip ScalePop();
    // Up from 400 units below with the alpha going 0 -> 1, 0.3 s.
    static AnimationClip SlideFromBelow();
    // Scale 1 -> 0.8 with the alpha going 1 -> 0 in 0.2 s, then scale 0 on the last frame so a
    // hidden window can not be hit by the pointer; ends with the event "anim_OnClosed".
    static AnimationClip Close();
};

// The look of an on/off switch: a knob child sliding along x and a tinted background.
struct SwitchLook {
    std::string knob = "Knob";  // child path of the knob
    float offX = -20, onX = 20;
    std::string background;  // child path of the tinted part ("" = the switch itself)
    Color offColor{0.6f, 0.6f, 0.6f, 1};
    Color onColor{0.3f, 0.75f, 0.35f, 1};
    float seconds = 0.15f;
};

// The states, parameters and transitions an Animator runs; shared between animators
// (every window can use the same controller).
class AnimatorController {
  public:
    // ---- ready-made controllers ----
    // A window: bool "show" and int "anim". "show" true plays opening clip number "anim"
    // (the first one for an unknown number) and rests open; "show" false plays the closing
    // clip and rests hidden. The closing clip's last frame fires "anim_OnClosed" (added when
    // the clip lacks it); opening never does, and a close cut short by a new opening does
    // not either. States: "Hidden" (the default, the closing clip's end pose, no event),
    // "Open0", "Open1", ... and "Close".
    static std::shared_ptr<AnimatorController> Window(std::vector<AnimationClip> openClips,
                                                      AnimationClip closeClip);
    // With the default clips: "anim" 0 = ScalePop, 1 = SlideFromBelow.
    static std::shared_ptr<AnimatorController> Window();
    // A switch: bool "on"; states "On" and "Off" slide the knob and tint the background.
    // It starts at the rest pose matching "on" without animating.
    static std::shared_ptr<AnimatorController> Switch(const SwitchLook& look = {});
    // Play-only states, one per clip and named after it, entered with Animator::Play;
    // the first is the default.
    static std::shared_ptr<AnimatorController> States(std::vector<AnimationClip> clips);

    AnimatorController& AddParameter(const std::string& name, AnimatorParameterType type,
                                     float defaultValue = 0);
    // The first state added is the default one unless SetDefaultState says otherwise.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                            float speed = 1);
    AnimatorState& AddState(const std::string& name, AnimationClip clip, float speed = 1);
    AnimatorState& AddEmptyState(const std::string& name);
    // Transitions are tried in the order added, any-state ones first.
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to);
    AnimatorTransition& AddAnyStateTransition(const std::string& to);
    void SetDefaultState(const std::string& name) { defaultState_ = name; }

    const std::string& defaultState() const { return defaultState_; }
    const AnimatorState* state(const std::string& name) const;
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float defaultValue;
    };
    const std::vector<Parameter>& parameters() const { return parameters_; }

  private:
    std::vector<Parameter> parameters_;
    std::deque<AnimatorState> states_;  // deques keep references from the builders valid
    std::deque<AnimatorTransition> transitions_;
    std::string defaultState_;
};

class Animator : public Behaviour {
  public:
    // Multiplies every state's speed; below 0 counts as 0.
    float speed = 1;
    bool unscaledTime = false;

    // Takes the controller's parameters (at their defaults) and enters its default state on
    // the next animation step.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names and wrong kinds are ignored with one warning each.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const { return params_.count(name) > 0; }

    // Jumps to the state at once and plays it from `normalizedTime` (also when it is the
    // current one). False (with a warning) for an unknown state.
    bool Play(const std::string& stateName, float normalizedTime = 0);

    // The state being played ("" before the first step).
    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& name) const { return current_ == name; }
    // Time in the current state / its clip's length, not wrapped; 1 once a Once clip ended.
    float normalizedTime() const { return playback_.normalizedTime(); }
    // Transitions are instant, so there is never one in progress.
    bool IsInTransition() const { return false; }

    // Writes the current state's values at its current time now, without advancing or events.
    void Sample();

    void AnimationStep() override;

  private:
    struct Param {
        AnimatorParameterType type;
        float value;
    };
    Param* Lookup(const std::string& name, AnimatorParameterType type, const char* op);
    const Param* Lookup(const std::string& name, AnimatorParameterType type, const char* op) const;
    void Enter(const AnimatorState& state, float normalizedTime);
    bool Holds(const AnimatorTransition& t) const;
    bool TryTransitions();
    void Warn(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<std::string, Param> params_;
    std::string current_;
    float stateSpeed_ = 1;
    ClipPlayback playback_;
    AnimationBinder binder_;
    unsigned generation_ = 0;
    bool entered_ = false;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
