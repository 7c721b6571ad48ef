/*
 * Holds the shared part of the audio device and a silent device that only tracks each voice's
 * playback time. Voices live in a map keyed by id, and each operation looks its voice up first, so
 * unknown ids fall through harmlessly. Update alone moves playing voices forward and decides
 * whether they wrap or stop.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// Constructor and destructor are defined here because the header only forward-declares AudioMixer,
// and unique_ptr needs the complete type to delete it.
AudioDevice::AudioDevice() : mixer_(std::make_unique<AudioMixer>()) {}
AudioDevice::~AudioDevice() = default;

// ---- NullAudioDevice ---------------------------------------------------------

namespace {
// Floating sums of frame times land a hair short of the clip's end; this much counts as there.
constexpr double kEndSlack = 1e-6;
}  // namespace

const NullAudioDevice::Voice* NullAudioDevice::Find(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

NullAudioDevice::Voice* NullAudioDevice::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

int NullAudioDevice::CreateVoice(std::shared_ptr<const AudioClip> clip) {
    if (!clip) return 0;
    Voice v;
    // Read before the clip is moved into the voice on the next line.
    v.length = static_cast<double>(clip->frames()) / clip->frequency();
    v.clip = std::move(clip);
    // Ids count up from 1 and are not reused, so a stale id cannot reach a newer voice.
    int id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void NullAudioDevice::DestroyVoice(int voice) {
    voices_.erase(voice);
}

void NullAudioDevice::SetVoiceParams(int voice, float gain, float pitch, bool loop) {
    if (Voice* v = Find(voice)) {
        // Written so that NaN, like a negative value, becomes 0. A voice at pitch 0 counts as
        // playing but its time stands still.
        v->gain = gain > 0 ? gain : 0;
        v->pitch = pitch > 0 ? pitch : 0;
        v->loop = loop;
    }
}

void NullAudioDevice::SetVoicePriority(int voice, int priority) {
    if (Voice* v = Find(voice)) v->priority = std::clamp(priority, 0, 256);
}

void NullAudioDevice::PlayVoice(int voice) {
    Voice* v = Find(voice);
    // Playing an already playing voice changes nothing, so its start count does not grow.
    if (!v || v->playing) return;
    v->playing = true;
    v->starts++;
}

void NullAudioDevice::PauseVoice(int voice) {
    if (Voice* v = Find(voice)) v->playing = false;
}

void NullAudioDevice::StopVoice(int voice) {
    if (Voice* v = Find(voice)) {
        v->playing = false;
        v->time = 0;
    }
}

bool NullAudioDevice::IsVoicePlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && v->playing;
}

float NullAudioDevice::VoiceTime(int voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void NullAudioDevice::SetVoiceTime(int voice, float seconds) {
    if (Voice* v = Find(voice)) v->time = std::clamp(static_cast<double>(seconds), 0.0, v->length);
}

void NullAudioDevice::Update(float unscaledDelta) {
    // The negated test drops a NaN delta as well as zero and negative ones.
    if (!(unscaledDelta > 0)) return;
    for (auto& [id, v] : voices_) {
        if (!v.playing) continue;
        v.time += static_cast<double>(unscaledDelta) * v.pitch;
        if (v.time + kEndSlack < v.length) continue;
        // An empty clip stops even when looping, since fmod by a zero length would give NaN.
        if (v.loop && v.length > 0) {
            // The remainder keeps the overshoot and copes with steps longer than the clip: length
            // 0.5 and time 1.3 continue at 0.3. A time just short of the end passes through fmod
            // unchanged, so the next line snaps it to 0.
            v.time = std::fmod(v.time, v.length);
            if (v.length - v.time <= kEndSlack) v.time = 0;
        } else {
            v.playing = false;
            v.time = 0;
        }
    }
}

int NullAudioDevice::playingCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](auto& e) { return e.second.playing; }));
}

float NullAudioDevice::VoiceGain(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->gain : 0.0f;
}
float NullAudioDevice::VoicePitch(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->pitch : 1.0f;
}
bool NullAudioDevice::VoiceLoops(int voice) const {
    const Voice* v = Find(voice);
    return v && v->loop;
}
int NullAudioDevice::VoicePriority(int voice) const {
    const Voice* v = Find(voice);
    // Unknown voices report the same middle priority that a new voice starts with.
    return v ? v->priority : 128;
}
int NullAudioDevice::VoiceStarts(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->starts : 0;
}

}  // namespace engine
