/*
 * Runs a state machine of animation clips and builds the tables it runs on. The builder calls fill
 * a controller with parameters, states and ordered transitions. SetController then copies the
 * parameter defaults into the animator, and each AnimationStep enters the default state if nothing
 * was entered yet, takes at most one transition, advances the playback, writes the clip's values
 * and sends the events that came due. Parameters of every kind are kept as one float, so bools and
 * triggers are 0 or 1. A generation counter, raised by SetController and Enter, tells the step
 * that an event handler has changed the state under it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ---- transitions ---------------------------------------------------------------

namespace {
// Hands back the transition it was given so that builder calls chain. Conditions pile up on it and
// Holds requires all of them.
AnimatorTransition& Add(AnimatorTransition& t, const std::string& p, AnimatorCondition::Mode m, float v = 0) {
    t.conditions.push_back({p, m, v});
    return t;
}
}  // namespace

AnimatorTransition& AnimatorTransition::If(const std::string& p) {
    return Add(*this, p, AnimatorCondition::Mode::If);
}
AnimatorTransition& AnimatorTransition::IfNot(const std::string& p) {
    return Add(*this, p, AnimatorCondition::Mode::IfNot);
}
// The int is kept as a float, exact up to 16777216 in magnitude; SetInteger converts the same way,
// so both sides of the comparison round alike.
AnimatorTransition& AnimatorTransition::Equals(const std::string& p, int v) {
    return Add(*this, p, AnimatorCondition::Mode::Equals, static_cast<float>(v));
}
AnimatorTransition& AnimatorTransition::NotEqual(const std::string& p, int v) {
    return Add(*this, p, AnimatorCondition::Mode::NotEqual, static_cast<float>(v));
}
AnimatorTransition& AnimatorTransition::Greater(const std::string& p, float v) {
    return Add(*this, p, AnimatorCondition::Mode::Greater, v);
}
AnimatorTransition& AnimatorTransition::Less(const std::string& p, float v) {
    return Add(*this, p, AnimatorCondition::Mode::Less, v);
}

// ---- controller ------------------------------------------------------------------

AnimatorController& AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type,
                                                     float defaultValue) {
    // A known name is overwritten in place. Animators hold their own copy of the parameters, so a
    // change here reaches them at their next SetController.
    for (auto& p : parameters_)
        if (p.name == name) {
            p = {name, type, defaultValue};
            return *this;
        }
    parameters_.push_back({name, type, defaultValue});
    return *this;
}

AnimatorState& AnimatorController::AddState(const std::string& name,
                                            std::shared_ptr<const AnimationClip> clip, float speed) {
    // Must be read before the clip is moved from on the next line.
    WrapMode wrap = clip ? clip->wrapMode : WrapMode::Once;
    AnimatorState s{name, std::move(clip), speed, wrap};
    // Replacing a state keeps its place and address, so references handed out earlier now see the
    // new contents.
    for (auto& existing : states_)
        if (existing.name == name) {
            existing = std::move(s);
            return existing;
        }
    states_.push_back(std::move(s));
    if (defaultState_.empty()) defaultState_ = name;
    return states_.back();
}

AnimatorState& AnimatorController::AddState(const std::string& name, AnimationClip clip, float speed) {
    return AddState(name, std::make_shared<const AnimationClip>(std::move(clip)), speed);
}

AnimatorState& AnimatorController::AddEmptyState(const std::string& name) {
    return AddState(name, nullptr);
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    // Any-state transitions go before the others, keeping their own order.
    if (from.empty()) {
        // With any-state A and ordinary X present, adding any-state B gives A, B, X.
        // TryTransitions takes the first that holds, so any-state ones win.
        auto it = std::find_if(transitions_.begin(), transitions_.end(),
                               [](const AnimatorTransition& x) { return !x.from.empty(); });
        return *transitions_.insert(it, std::move(t));
    }
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to) {
    return AddTransition("", to);
}

const AnimatorState* AnimatorController::state(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// ---- animator --------------------------------------------------------------------

void Animator::Warn(const std::string& key, const std::string& message) const {
    // The key decides what counts as a repeat. Keys are not cleared by SetController, so a problem
    // reported once stays quiet under a later controller too.
    if (warned_.insert(key).second) Log::Warning("animator on '" + sceneObject().name() + "': " + message);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Stops an event loop in AnimationStep when a handler swaps the controller.
    ++generation_;
    controller_ = std::move(controller);
    // Values set earlier are dropped, even when the same controller is set again.
    params_.clear();
    current_.clear();
    playback_ = ClipPlayback{};
    entered_ = false;
    if (!controller_) return;
    for (auto& p : controller_->parameters()) params_[p.name] = {p.type, p.defaultValue};
}

namespace {
const char* KindName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
}  // namespace

const Animator::Param* Animator::Lookup(const std::string& name, AnimatorParameterType type,
                                        const char* op) const {
    // An unknown name and a wrong kind warn under separate keys. Kinds must match exactly: SetBool
    // on a trigger is refused, although both are stored as 0 or 1.
    auto it = params_.find(name);
    if (it == params_.end()) {
        Warn("param:" + name, std::string(op) + ": no parameter '" + name + "'");
        return nullptr;
    }
    if (it->second.type != type) {
        Warn("kind:" + name,
             std::string(op) + ": parameter '" + name + "' is a " + KindName(it->second.type));
        return nullptr;
    }
    return &it->second;
}

Animator::Param* Animator::Lookup(const std::string& name, AnimatorParameterType type, const char* op) {
    // as_const picks the const overload; without it this function would call itself forever.
    // Casting const away is allowed because this object is not const here.
    return const_cast<Param*>(std::as_const(*this).Lookup(name, type, op));
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Param* p = Lookup(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = Lookup(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->value != 0;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (Param* p = Lookup(name, AnimatorParameterType::Int, "SetInteger"))
        p->value = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = Lookup(name, AnimatorParameterType::Int, "GetInteger");
    return p ? static_cast<int>(p->value) : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (Param* p = Lookup(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = Lookup(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
void Animator::SetTrigger(const std::string& name) {
    // Stays set across steps until a transition that names it is taken or ResetTrigger clears it.
    if (Param* p = Lookup(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (Param* p = Lookup(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0;
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    ++generation_;
    entered_ = true;
    current_ = state.name;
    stateSpeed_ = state.speed;
    double len = state.clip ? state.clip->length() : 0;
    // A start of 0.5 in a 0.3 s clip begins at 0.15 s. Negative values and NaN become 0, and
    // without a clip the start is 0.
    playback_.Start(state.clip, state.wrap, std::max(0.0f, normalizedTime) * len);
}

// Sets no trigger back and checks no conditions. Called before the first step, it makes that step
// skip the default state; the step still tries transitions before it advances, so one that holds
// may leave this state at once.
bool Animator::Play(const std::string& stateName, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->state(stateName) : nullptr;
    if (!s) {
        Warn("state:" + stateName, "Play: no state '" + stateName + "'");
        return false;
    }
    Enter(*s, normalizedTime);
    return true;
}

bool Animator::Holds(const AnimatorTransition& t) const {
    // The time is not wrapped, so an exit time of 1 on a looping clip holds from the end of the
    // first pass onwards. With neither exit time nor conditions the transition holds immediately.
    if (t.exitTime && playback_.normalizedTime() < *t.exitTime) return false;
    for (auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        // An absent parameter fails the whole transition without a warning, even for IfNot.
        if (it == params_.end()) return false;
        float v = it->second.value;
        bool ok = false;
        switch (c.mode) {
            case AnimatorCondition::Mode::If:
                ok = v != 0;
                break;
            case AnimatorCondition::Mode::IfNot:
                ok = v == 0;
                break;
            case AnimatorCondition::Mode::Equals:
                ok = v == c.threshold;
                break;
            case AnimatorCondition::Mode::NotEqual:
                ok = v != c.threshold;
                break;
            case AnimatorCondition::Mode::Greater:
                ok = v > c.threshold;
                break;
            case AnimatorCondition::Mode::Less:
                ok = v < c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    for (auto& t : controller_->transitions()) {
        if (t.from.empty()) {
            // Otherwise a bool that stays true would restart its target on every step.
            if (t.to == current_ && !t.canTransitionToSelf) continue;
        } else if (t.from != current_) {
            continue;
        }
        if (!Holds(t)) continue;
        const AnimatorState* target = controller_->state(t.to);
        if (!target) {
            Warn("to:" + t.to, "transition to unknown state '" + t.to + "'");
            // Triggers are left set here, so a later transition can still use them.
            continue;
        }
        // Triggers are cleared only now that the transition is certain. Clearing them in Holds
        // would lose one whenever another condition failed.
        for (auto& c : t.conditions) {
            auto it = params_.find(c.parameter);
            if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger)
                it->second.value = 0;
        }
        Enter(*target, t.offset);
        // One transition per step: passing through two states takes two steps.
        return true;
    }
    return false;
}

void Animator::Sample() {
    if (playback_.clip()) binder_.Apply(*playback_.clip(), playback_.clipTime(), sceneObject());
}

void Animator::AnimationStep() {
    if (!controller_) return;
    if (!entered_) {
        const AnimatorState* s = controller_->state(controller_->defaultState());
        // Without a default state nothing is entered, any-state transitions are not tried, and the
        // next step looks again.
        if (!s) return;
        Enter(*s, 0);
    }
    // Comes before the playing check so that a finished state can still be left. A state entered
    // here is advanced by this same step, and exit times are compared with the time reached in the
    // previous one.
    TryTransitions();
    if (!playback_.playing()) return;
    // Animator speed 2 and state speed 0.5 give normal pace. Either at 0 freezes the time while
    // the pose is still written.
    float dt = (unscaledTime ? Time::UnscaledDelta() : Time::Delta()) * std::max(0.0f, speed) *
               std::max(0.0f, stateSpeed_);
    std::shared_ptr<const AnimationClip> clip = playback_.clip();
    // Copied because a handler may change current_ before the warning below is built.
    std::string stateName = current_;
    std::vector<std::string> due = playback_.Advance(dt);
    // Written before the events go out, so handlers find the object in this step's pose.
    binder_.Apply(*clip, playback_.clipTime(), sceneObject());
    unsigned gen = generation_;
    for (auto& name : due) {
        // An earlier handler may have ended this animator's life, so this is asked before each
        // event.
        if (!IsAlive()) return;
        if (!sceneObject().SendEvent(name))
            Warn("event:" + name, "state '" + stateName + "': nothing handles event '" + name + "'");
        // Events still due belong to the state that was left and are dropped, also when the
        // handler replayed the same state.
        if (gen != generation_) return;  // a handler changed the state
    }
}

}  // namespace engine
