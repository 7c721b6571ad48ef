/*
 * Evaluates keyframe tracks, writes their values into an object tree and works out which clip
 * events a step has passed. ClipPlayback counts unwrapped seconds and asks the clip to wrap them;
 * AnimationBinder evaluates each track at the wrapped time and sets the result on the object its
 * path leads to. Playback leaves the clip unchanged, so players can share it, while clock and
 * binder hold what belongs to one player: time, base alphas and warnings already given.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ColorTarget.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {

// ---- AnimationClip -----------------------------------------------------------

AnimationClip::AnimationClip(std::string name_, float length, WrapMode wrap)
    : name(std::move(name_)), wrapMode(wrap), length_(length > 0 ? length : 0) {}

AnimationClip& AnimationClip::Track(std::string path, AnimatedProperty property, AnimationCurve curve) {
    tracks.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::Event(float time, std::string function) {
    events.push_back({std::max(0.0f, time), std::move(function)});
    return *this;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    length_ = seconds > 0 ? seconds : 0;
    return *this;
}

// Worked out anew on each call when no length was given: last keys at 0.5 and 0.8 with an event at
// 1.2 give 1.2. Taking the last key as the latest relies on the curve's keys being in time order.
float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float end = 0;
    for (auto& t : tracks)
        if (t.curve.length() > 0) end = std::max(end, t.curve.keys().back().time);
    for (auto& e : events) end = std::max(end, e.time);
    return end;
}

// With length 2, time 5 gives 2 for Once, 1 for Loop and 1 for PingPong (5 mod 4). PingPong at 3
// is on its way back and also gives 1. Loop at exactly 2 is already at 0 again, while PingPong
// shows the end value there.
float AnimationClip::WrapTime(double time, WrapMode wrap) const {
    double len = length();
    if (time <= 0 || len <= 0) return 0;
    switch (wrap) {
        case WrapMode::Once:
            return static_cast<float>(std::min(time, len));
        case WrapMode::Loop:
            return static_cast<float>(std::fmod(time, len));
        case WrapMode::PingPong: {
            double x = std::fmod(time, 2 * len);
            return static_cast<float>(x <= len ? x : 2 * len - x);
        }
    }
    return 0;
}

// The time goes to the curves as given, so a caller that wants the wrap mode respected wraps it
// first.
AnimationClip AnimationClip::Pose(std::string poseName, float time) const {
    AnimationClip pose(std::move(poseName));
    for (auto& t : tracks)
        pose.Track(t.path, t.property, AnimationCurve::Constant(0, 0, t.curve.Evaluate(time)));
    return pose;
}

// The binder lives for this call only and remembers no base alphas, so a group fade scales each
// alpha as it stands now.
void AnimationClip::SampleAt(SceneObject& root, float time) const {
    AnimationBinder binder;
    binder.Apply(*this, time, root);
}

// ---- AnimationBinder ---------------------------------------------------------

namespace {

ColorTarget* FindColorTarget(SceneObject& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<ColorTarget*>(c.get())) return t;
    return nullptr;
}

// Returns a reference into the caller's colour, so it can be assigned to. The default case serves
// ColorA; Apply passes colour properties only.
float& Channel(Color& c, AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::ColorR:
            return c.r;
        case AnimatedProperty::ColorG:
            return c.g;
        case AnimatedProperty::ColorB:
            return c.b;
        default:
            return c.a;
    }
}

}  // namespace

void AnimationBinder::WarnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) Log::Warning(message);
}

// Expects a time that is already wrapped. Tracks are written in list order, so the later of two
// tracks on the same property wins, and a track without a target is skipped while the rest still
// apply.
void AnimationBinder::Apply(const AnimationClip& clip, float time, SceneObject& root) {
    for (auto& track : clip.tracks) {
        SceneObject* target = &root;
        if (!track.path.empty()) {
            Transform* t = root.transform().Find(track.path);
            if (!t) {
                WarnOnce("path:" + track.path, "animation '" + clip.name + "' on '" + root.name() +
                                                   "': no child '" + track.path + "'");
                continue;
            }
            target = &t->sceneObject();
        }
        float v = track.curve.Evaluate(time);
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimatedProperty::PositionX:
            case AnimatedProperty::PositionY:
            case AnimatedProperty::PositionZ: {
                // Read, change one axis, write back: separate X, Y and Z tracks then add up to one
                // position, and an axis without a track keeps its value.
                Vector3 p = tr.localPosition();
                (track.property == AnimatedProperty::PositionX   ? p.x
                 : track.property == AnimatedProperty::PositionY ? p.y
                                                                 : p.z) = v;
                tr.SetLocalPosition(p);
                break;
            }
            case AnimatedProperty::ScaleX:
            case AnimatedProperty::ScaleY:
            case AnimatedProperty::ScaleZ: {
                Vector3 s = tr.localScale();
                (track.property == AnimatedProperty::ScaleX   ? s.x
                 : track.property == AnimatedProperty::ScaleY ? s.y
                                                              : s.z) = v;
                tr.SetLocalScale(s);
                break;
            }
            case AnimatedProperty::RotationZ: {
                Vector3 e = tr.localEulerAngles();
                tr.SetLocalEulerAngles({e.x, e.y, v});
                break;
            }
            case AnimatedProperty::ColorR:
            case AnimatedProperty::ColorG:
            case AnimatedProperty::ColorB:
            case AnimatedProperty::ColorA: {
                ColorTarget* ct = FindColorTarget(*target);
                if (!ct) {
                    WarnOnce("color:" + track.path, "animation '" + clip.name + "' on '" + root.name() +
                                                        "': '" + target->name() +
                                                        "' has nothing with a colour");
                    continue;
                }
                Color c = ct->GetColor();
                Channel(c, track.property) = v;
                ct->SetColor(c);
                break;
            }
            case AnimatedProperty::GroupAlpha:
                ApplyGroupAlpha(*target, std::clamp(v, 0.0f, 1.0f));
                break;
            case AnimatedProperty::Active:
                target->SetActive(v > 0.5f);
                break;
        }
    }
}

// Remembers each target's own alpha so that repeated fades do not compound. A child at 0.5 faded
// by 0.4 is written as 0.2; the next call finds 0.2 = 0.5 * 0.4, keeps the base, and a factor of 1
// brings back 0.5. If other code set 0.3 meanwhile, the base becomes 0.3 / 0.4 = 0.75. After a
// factor of 0 there is nothing to divide by, so the alpha found is the new base.
void AnimationBinder::ApplyGroupAlpha(SceneObject& target, float factor) {
    // Entries of destroyed components go first, since a new target could have the same address and
    // would inherit a stale base.
    std::erase_if(faded_, [](const Faded& f) { return !f.component; });
    for (ColorTarget* ct : target.GetComponentsInChildren<ColorTarget>(true)) {
        auto it = std::find_if(faded_.begin(), faded_.end(), [ct](const Faded& f) { return f.target == ct; });
        if (it == faded_.end()) {
            faded_.push_back({Ref<Component>(dynamic_cast<Component*>(ct)), ct, ct->GetColor().a, 1});
            it = faded_.end() - 1;
        }
        Color c = ct->GetColor();
        // Someone else changed the alpha since the last write: that is the new base.
        if (std::fabs(c.a - it->base * it->applied) > 1e-4f)
            it->base = it->applied > 0 ? c.a / it->applied : c.a;
        // An alpha of 0.8 found under a factor of 0.5 would give a base of 1.6.
        it->base = std::clamp(it->base, 0.0f, 1.0f);
        it->applied = factor;
        c.a = it->base * factor;
        ct->SetColor(c);
    }
}

// ---- ClipPlayback ------------------------------------------------------------

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, WrapMode wrap, double startTime) {
    // A null clip leaves the clock not playing. A Once start time past the end is cut to the
    // length, so the first Advance finishes the clip.
    clip_ = std::move(clip);
    wrap_ = wrap;
    time_ = std::max(0.0, startTime);
    playing_ = clip_ != nullptr;
    fresh_ = true;
    if (clip_ && wrap_ == WrapMode::Once) time_ = std::min(time_, static_cast<double>(clip_->length()));
}

// The clip pointer stays, so clipTime and normalizedTime still answer, both for time 0.
void ClipPlayback::Stop() {
    playing_ = false;
    fresh_ = false;
    time_ = 0;
}

void ClipPlayback::SetTime(double t) {
    time_ = std::max(0.0, t);
    if (clip_ && wrap_ == WrapMode::Once) time_ = std::min(time_, static_cast<double>(clip_->length()));
    fresh_ = true;  // events at the new time fire on the next step
}

float ClipPlayback::clipTime() const {
    return clip_ ? clip_->WrapTime(time_, wrap_) : 0;
}

float ClipPlayback::normalizedTime() const {
    if (!clip_) return 0;
    double len = clip_->length();
    // A clip without length counts as complete, which also avoids dividing by zero.
    if (len <= 0) return 1;
    return static_cast<float>(time_ / len);
}

std::vector<std::string> ClipPlayback::Advance(double dt) {
    std::vector<std::string> due;
    if (!clip_ || !playing_) return due;
    const double len = clip_->length();
    const double prev = time_;
    const bool fresh = fresh_;
    fresh_ = false;
    if (!fresh && dt > 0) time_ += dt;
    // Looping a clip without length has nothing to repeat: it behaves like Once.
    const WrapMode wrap = len > 0 ? wrap_ : WrapMode::Once;
    bool finished = false;
    if (wrap == WrapMode::Once && time_ >= len) {
        time_ = len;
        finished = true;
    }
    const double now = time_;
    // The window leaves out prev, because the step that reached prev has already fired its events,
    // and takes in now. On a fresh step the two are equal and the window would be empty, so only
    // events exactly at the current time match.
    auto inWindow = [&](double u) { return fresh ? u == now : (u > prev && u <= now); };

    struct Due {
        double at;
        size_t order;
    };
    std::vector<Due> hits;
    const auto& events = clip_->events;
    if (wrap == WrapMode::Once) {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].time <= len && inWindow(events[i].time)) hits.push_back({events[i].time, i});
    } else if (!events.empty()) {
        const double period = len;
        // Begins one pass early because an event at the very end belongs to the pass before the
        // boundary. With length 2 and the time set to 2, prev / period is 1, yet the event at 2 is
        // found in pass 0. Extra candidates are dropped by inWindow.
        long first = std::max(0L, static_cast<long>(std::floor(prev / period)) - 1);
        long last = static_cast<long>(std::floor(now / period));
        // A huge step over a tiny loop: only the latest passes matter.
        first = std::max(first, last - 1000);
        for (long k = first; k <= last; ++k) {
            bool backward = wrap == WrapMode::PingPong && (k % 2) == 1;
            for (size_t i = 0; i < events.size(); ++i) {
                double e = events[i].time;
                if (e > len) continue;
                double u;
                if (wrap == WrapMode::PingPong) {
                    // The turning points belong to the pass that reaches them, so they fire once.
                    if (backward && e >= len) continue;
                    if (!backward && k > 0 && e <= 0) continue;
                    // Maps the event to unwrapped time. With length 2, an event at 0.5 falls at
                    // 0.5, then at 2 * 2 - 0.5 = 3.5 on the way back, then at 4.5.
                    u = backward ? (k + 1) * period - e : k * period + e;
                } else {
                    u = k * period + e;
                }
                if (inWindow(u)) hits.push_back({u, i});
            }
        }
    }
    // Events need not be listed in time order, hence the sort. Being stable, it keeps ties in pass
    // order and then list order: in a loop, an event at the end comes before one at 0 of the next
    // pass.
    std::stable_sort(hits.begin(), hits.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    due.reserve(hits.size());
    for (auto& h : hits) due.push_back(events[h.order].function);
    if (finished) playing_ = false;
    return due;
}

}  // namespace engine
