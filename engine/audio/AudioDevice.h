// The sound output behind AudioSource. The device plays voices: one voice per audio source,
// playing that source's clip with the gain, pitch and looping the source computes each frame.
// The headless back end uses NullAudioDevice, which only keeps time; the SDL back end plays
// through OpenAL. Everything here is called on the main thread.
#pragma once

#include <map>
#include <memory>

namespace engine {

class AudioClip;
class AudioMixer;

class AudioDevice {
  public:
    AudioDevice();
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    virtual const char* Name() const = 0;

    // A new voice at rest at time 0, for a non-null clip. Ids are positive; 0 means the
    // device could not make a voice (null clip, out of resources) and every call on 0 is
    // ignored. Calls on destroyed or unknown ids are ignored as well.
    virtual int CreateVoice(std::shared_ptr<const AudioClip> clip) = 0;
    virtual void DestroyVoice(int voice) = 0;
    // gain >= 0 (linear, 1 = as recorded), pitch > 0 (playback rate, 2 = twice as fast
    // and an octave up). May be called at any time, also while playing.
    virtual void SetVoiceParams(int voice, float gain, float pitch, bool loop) = 0;
    // 0 is the most important, 256 the least; a device with too few channels drops the
    // least important voices first.
    virtual void SetVoicePriority(int voice, int priority) {
        (void)voice;
        (void)priority;
    }
    // Plays from the voice's current time. A non-looping voice that reaches the end of its
    // clip stops by itself and rewinds to 0; a looping one wraps around.
    virtual void PlayVoice(int voice) = 0;
    // Stops and keeps the current time.
    virtual void PauseVoice(int voice) = 0;
    // Stops and rewinds to 0.
    virtual void StopVoice(int voice) = 0;
    virtual bool IsVoicePlaying(int voice) const = 0;
    // Seconds into the clip (clip time, so pitch 2 advances it twice as fast).
    virtual float VoiceTime(int voice) const = 0;
    // Clamped to the clip's length.
    virtual void SetVoiceTime(int voice, float seconds) = 0;
    // Advances playback by one frame of unscaled time (called once per frame by the engine).
    virtual void Update(float unscaledDelta) = 0;

    // The mixer groups and the listener's master volume live with the device, so every
    // engine (and every test harness) starts with a fresh mix. Sources apply them to the
    // gains they set; devices need not read them.
    AudioMixer& mixer() { return *mixer_; }
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v) { listenerVolume_ = v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN -> 0

  private:
    std::unique_ptr<AudioMixer> mixer_;
    float listenerVolume_ = 1;
};

// Headless device: plays nothing, keeps time. A playing voice advances by dt × pitch each
// Update; a non-looping one stops once it reaches the clip's length, a looping one wraps.
class NullAudioDevice : public AudioDevice {
  public:
    const char* Name() const override { return "null"; }
    int CreateVoice(std::shared_ptr<const AudioClip> clip) override;
    void DestroyVoice(int voice) override;
    void SetVoiceParams(int voice, float gain, float pitch, bool loop) override;
    void SetVoicePriority(int voice, int priority) override;
    void PlayVoice(int voice) override;
    void PauseVoice(int voice) override;
    void StopVoice(int voice) override;
    bool IsVoicePlaying(int voice) const override;
    float VoiceTime(int voice) const override;
    void SetVoiceTime(int voice, float seconds) override;
    void Update(float unscaledDelta) override;

    // ---- inspection, for tests ----
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int playingCount() const;
    // 0 / 1 / false for unknown voices.
    float VoiceGain(int voice) const;
    float VoicePitch(int voice) const;
    bool VoiceLoops(int voice) const;
    int VoicePriority(int voice) const;
    // How many times the voice was started by PlayVoice from rest (not counting loop wraps).
    int VoiceStarts(int voice) const;

  private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double length = 0;
        double time = 0;
        float gain = 1, pitch = 1;
        bool loop = false;
        bool playing = false;
        int priority = 128;
        int starts = 0;
    };
    const Voice* Find(int voice) const;
    Voice* Find(int voice);
    std::map<int, Voice> voices_;
    int nextId_ = 1;
};

}  // namespace engine
