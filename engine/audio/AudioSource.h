// A sound emitter on a scene object: plays one clip through a voice of the engine's audio
// device. Its gain is volume × the output group's gain (from the mixer's dB parameters,
// down from Master) × the listener's master volume, re-applied every frame, so fades and
// mixer changes take effect while it plays.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioDevice;

class AudioSource : public Behaviour {
  public:
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; 2 plays twice as fast (values below 0.01 count as 0.01)
    bool loop = false;
    int priority = 128;       // 0 most important .. 256 least
    std::string outputGroup;  // mixer group name; "" = Master
    bool mute = false;
    // Plays the clip when the source starts (unless something already played or stopped
    // it) and whenever it is enabled again.
    bool playOnAwake = true;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // A different clip stops what plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    // From the start (also when already playing). Without a clip: a warning, nothing plays.
    void Play();
    // Starts after `seconds` of unscaled time.
    void PlayDelayed(float seconds);
    void Stop();
    void Pause();
    void UnPause();
    // True while the clip plays, and while a delayed start is waiting.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // The gain handed to the device now.
    float EffectiveGain() const;
    // The device voice (0 before the first Play), for tests of the device.
    int voice() const { return voice_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    AudioDevice* Device() const;
    bool EnsureVoice();
    void PushParams();
    void ReleaseVoice();

    std::shared_ptr<const AudioClip> clip_;
    std::shared_ptr<const AudioClip> voiceClip_;
    int voice_ = 0;
    double delayedUntil_ = -1;  // unscaled time of a pending delayed start, or < 0
    bool touched_ = false;      // Play/Stop was called: playOnAwake no longer applies at Start
    bool started_ = false;
    bool warnedGroup_ = false;
    bool warnedClip_ = false;
};

}  // namespace engine
