/*
 * Turns a source's settings and play requests into calls on a device voice. The voice is created
 * on first need for the current clip and kept until the clip changes or the source is destroyed;
 * id 0 stands for no voice. Play restarts that voice with fresh parameters, and LateUpdate pushes
 * the parameters again and fires a delayed start once its time has come.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Null when no context is current or it has no audio device, so callers check the result before
// use.
AudioDevice* AudioSource::Device() const {
    Context* e = Context::Current();
    return e ? e->Find<AudioDevice>() : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves the sound and a pending delayed start alone.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    delayedUntil_ = -1;
    ReleaseVoice();
}

bool AudioSource::EnsureVoice() {
    AudioDevice* d = Device();
    if (!d || !clip_) return false;
    // A voice is tied to the clip it was created with, so it is reused just while that clip is
    // still the current one.
    if (voice_ && voiceClip_ == clip_) return true;
    ReleaseVoice();
    voice_ = d->CreateVoice(clip_);
    voiceClip_ = voice_ ? clip_ : nullptr;
    return voice_ != 0;
}

void AudioSource::ReleaseVoice() {
    if (voice_)
        if (AudioDevice* d = Device()) d->DestroyVoice(voice_);
    voice_ = 0;
    voiceClip_ = nullptr;
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0;
    AudioDevice* device = Device();
    if (!device) return 0;
    AudioDevice& d = *device;
    // clamp would pass NaN through, so NaN counts as silence. With volume 0.5, group gain 0.5 and
    // listener volume 0.8 the result is 0.2.
    float v = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
    return v * d.mixer().GroupGain(outputGroup) * d.listenerVolume();
}

void AudioSource::PushParams() {
    AudioDevice* d = Device();
    if (!d || !voice_) return;
    // This runs each frame, so the flag limits the warning to one per source, even if outputGroup
    // later changes.
    if (!outputGroup.empty() && !warnedGroup_ && !d->mixer().HasGroup(outputGroup)) {
        warnedGroup_ = true;
        Log::Warning("audio source on '" + sceneObject().name() + "': no mixer group '" + outputGroup +
                     "', playing through Master");
    }
    float p = std::isnan(pitch) ? 1.0f : std::max(pitch, 0.01f);
    d->SetVoiceParams(voice_, EffectiveGain(), p, loop);
    d->SetVoicePriority(voice_, std::clamp(priority, 0, 256));
}

void AudioSource::Play() {
    touched_ = true;
    delayedUntil_ = -1;
    if (!clip_) {
        if (!warnedClip_) {
            warnedClip_ = true;
            Log::Warning("audio source on '" + sceneObject().name() + "': Play without a clip");
        }
        return;
    }
    if (!EnsureVoice()) return;
    AudioDevice* d = Device();
    // Stopping first makes a playing or paused voice begin again; the parameters go in before
    // PlayVoice so that it starts with the current gain and pitch.
    d->StopVoice(voice_);
    PushParams();
    d->PlayVoice(voice_);
}

void AudioSource::PlayDelayed(float seconds) {
    // Written as a negation so that NaN, like zero and negative delays, plays at once.
    if (!(seconds > 0)) {
        Play();
        return;
    }
    touched_ = true;
    if (voice_)
        if (AudioDevice* d = Device()) d->StopVoice(voice_);
    delayedUntil_ = Time::UnscaledTime() + seconds;
}

void AudioSource::Stop() {
    touched_ = true;
    delayedUntil_ = -1;
    if (voice_)
        if (AudioDevice* d = Device()) d->StopVoice(voice_);
}

void AudioSource::Pause() {
    if (voice_)
        if (AudioDevice* d = Device()) d->PauseVoice(voice_);
}

void AudioSource::UnPause() {
    // isPlaying is also true during a delayed start, so UnPause does not start the clip ahead of
    // its time.
    if (!voice_ || isPlaying()) return;
    if (AudioDevice* d = Device()) {
        PushParams();
        d->PlayVoice(voice_);
    }
}

bool AudioSource::isPlaying() const {
    if (delayedUntil_ >= 0) return true;
    AudioDevice* d = Device();
    return d && voice_ && d->IsVoicePlaying(voice_);
}

float AudioSource::time() const {
    AudioDevice* d = Device();
    return d && voice_ ? d->VoiceTime(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    // A true result from EnsureVoice means that a device was found, hence no null check here.
    if (EnsureVoice()) Device()->SetVoiceTime(voice_, std::max(0.0f, seconds));
}

void AudioSource::Start() {
    started_ = true;
    if (playOnAwake && clip_ && !touched_) Play();
}

void AudioSource::OnEnable() {
    // The first enable comes before the clip is set; Start covers it.
    if (started_ && playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    delayedUntil_ = -1;
    if (voice_)
        if (AudioDevice* d = Device()) d->StopVoice(voice_);
}

void AudioSource::LateUpdate() {
    // The small tolerance keeps rounding from pushing the start back a frame. Play clears
    // delayedUntil_, so it fires once.
    if (delayedUntil_ >= 0 && Time::UnscaledTime() + 1e-9 >= delayedUntil_) Play();
    PushParams();
}

void AudioSource::OnDestroy() {
    delayedUntil_ = -1;
    ReleaseVoice();
}

}  // namespace engine
