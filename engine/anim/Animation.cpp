/*
 * Plays named, shared clips one at a time on an object, using a ClipPlayback clock for time and an
 * AnimationBinder for writing values. AnimationStep advances the clock, writes the pose at the new
 * clip time and then sends the events that fell due. Play and Stop raise generation_, which the
 * event loop compares after each handler to see whether playback changed under it.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animation::AddClip(AnimationClip clip, const std::string& name) {
    AddClip(std::make_shared<const AnimationClip>(std::move(clip)), name);
}

// A null clip is ignored. Replacing an entry swaps only the list's pointer: the clock holds its
// own, so a clip already playing keeps its old data until the next Play.
void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
    if (!clip) return;
    std::string key = name.empty() ? clip->name : name;
    for (auto& e : clips_)
        if (e.name == key) {
            e.clip = std::move(clip);
            return;
        }
    clips_.push_back({key, std::move(clip)});
    if (defaultClip_.empty()) defaultClip_ = key;
}

void Animation::RemoveClip(const std::string& name) {
    if (currentName_ == name) Stop();
    std::erase_if(clips_, [&](const Entry& e) { return e.name == name; });
}

const Animation::Entry* Animation::Find(const std::string& name) const {
    for (auto& e : clips_)
        if (e.name == name) return &e;
    return nullptr;
}

const AnimationClip* Animation::clip(const std::string& name) const {
    const Entry* e = Find(name);
    return e ? e->clip.get() : nullptr;
}

bool Animation::Play(const std::string& name) {
    const Entry* e = Find(name);
    if (!e) {
        if (warned_.insert(name).second)
            Log::Warning("animation on '" + sceneObject().name() + "': no clip '" + name + "'");
        return false;
    }
    // Raised even when the same clip restarts, so a step that is still sending events drops the
    // rest of its old list.
    ++generation_;
    currentName_ = e->name;
    state_.Start(e->clip, e->clip->wrapMode);
    return true;
}

bool Animation::Play() {
    if (defaultClip_.empty()) return false;
    return Play(defaultClip_);
}

void Animation::Rewind() {
    if (state_.clip()) state_.SetTime(0);
}

void Animation::Rewind(const std::string& name) {
    if (name == currentName_) Rewind();
}

void Animation::Stop() {
    ++generation_;
    state_.Stop();
}

void Animation::Stop(const std::string& name) {
    if (name == currentName_) Stop();
}

// Stop keeps the clock's clip and sets its time to 0, so sampling after Stop writes the first
// frame.
void Animation::Sample() {
    if (state_.clip()) binder_.Apply(*state_.clip(), state_.clipTime(), sceneObject());
}

bool Animation::SampleAt(const std::string& name, float time) {
    const Entry* e = Find(name);
    if (!e) return false;
    binder_.Apply(*e->clip, e->clip->WrapTime(time), sceneObject());
    return true;
}

void Animation::Start() {
    startedOnce_ = true;
    // A clip played before Start runs keeps going instead of being replaced by the default one.
    if (playAutomatically && !IsPlaying()) Play();
}

void Animation::OnEnable() {
    // The first enable comes before the clips are added; Start covers it.
    if (startedOnce_ && playAutomatically) Play();
}

void Animation::AnimationStep() {
    if (!state_.playing()) return;
    float dt = (unscaledTime ? Time::UnscaledDelta() : Time::Delta()) * std::max(0.0f, speed);
    // Keep the clip alive through the step even if a handler replaces it.
    std::shared_ptr<const AnimationClip> clip = state_.clip();
    std::vector<std::string> due = state_.Advance(dt);
    // The pose goes in before the events, so handlers see this step's values and their own changes
    // are not overwritten until the next step.
    binder_.Apply(*clip, state_.clipTime(), sceneObject());
    unsigned gen = generation_;
    for (auto& name : due) {
        // An earlier handler may have destroyed this behaviour, so this comes before each use of
        // the object.
        if (!IsAlive()) return;
        if (!sceneObject().SendEvent(name) && warned_.insert("event:" + name).second)
            Log::Warning("animation '" + currentName_ + "' on '" + sceneObject().name() +
                         "': nothing handles event '" + name + "'");
        if (gen != generation_) return;  // a handler played or stopped a clip
    }
}

}  // namespace engine
