/*
 * Keeps mixer groups in a flat list where each refers to its parent by index, and turns their
 * decibels into one linear gain by walking up to the root. Parameters are names that point at a
 * group, and setting one writes that group's loudness. Both lists only grow, so stored indices
 * stay valid.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Context.h"

namespace engine {

namespace {
// The running engine's audio device; every back end has one.
AudioDevice& Device() {
    return *Context::Get().Find<AudioDevice>();
}
}  // namespace

AudioMixer::AudioMixer() {
    // Master must come first: it is the default parent AddGroup looks up, and GroupGain relies on
    // it having index 0. Its parent of -1 ends the upward walk.
    groups_.push_back({"Master", -1, 0});
    AddGroup("Music");
    AddGroup("SFX");
    Expose("masterVol", "Master");
    Expose("musicVol", "Music");
    Expose("sfxVol", "SFX");
}

AudioMixer& AudioMixer::Main() {
    return Device().mixer();
}

int AudioMixer::Index(const std::string& group) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == group) return static_cast<int>(i);
    return -1;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    // A NaN would poison every gain below the group; treat it as silence.
    if (std::isnan(decibels)) decibels = kSilentDb;
    groups_[static_cast<size_t>(p->group)].decibels = std::clamp(decibels, kSilentDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    decibels = groups_[static_cast<size_t>(p->group)].decibels;
    return true;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    return SetFloat(name, 0);
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
    int p = Index(parent);
    // The parent has to exist already, so it always has a lower index than its child and the tree
    // cannot contain a cycle.
    if (name.empty() || p < 0 || Index(name) >= 0) return false;
    groups_.push_back({name, p, 0});
    return true;
}

bool AudioMixer::Expose(const std::string& parameter, const std::string& group) {
    int g = Index(group);
    if (parameter.empty() || g < 0 || FindParameter(parameter)) return false;
    parameters_.push_back({parameter, g});
    return true;
}

float AudioMixer::GroupGain(const std::string& group) const {
    int i = group.empty() ? 0 : Index(group);
    if (i < 0) i = 0;
    float gain = 1;
    // With Music at -20 dB and Master at -6 dB this gives 0.1 × 0.501, about 0.05. One silent
    // group on the way makes the whole product 0.
    for (; i >= 0; i = groups_[static_cast<size_t>(i)].parent)
        gain *= DbToLinear(groups_[static_cast<size_t>(i)].decibels);
    return gain;
}

float AudioMixer::DbToLinear(float decibels) {
    // Returns exact silence at -80 dB, where the formula would still leave a gain of 0.0001. NaN
    // also ends up here.
    if (!(decibels > kSilentDb)) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::LinearToDb(float linear) {
    if (!(linear > 0)) return kSilentDb;
    // Only the lower end is limited: 0.5 gives about -6 dB and 0.00001 is raised from -100 to -80,
    // while 100 gives 40, which SetFloat would cut to kMaxDb.
    return std::max(kSilentDb, 20.0f * std::log10(linear));
}

// Kept on the device beside the mixer, so GroupGain does not include it.
float AudioListener::volume() {
    return Device().listenerVolume();
}
void AudioListener::SetVolume(float v) {
    Device().SetListenerVolume(v);
}

}  // namespace engine
