// Sound through OpenAL Soft: one OpenAL source per playing voice, one buffer per clip shared
// by the voices playing it. Sources are held only while a voice plays; when the device has
// no source left, the least important playing voice (highest priority number) gives up its
// source to a more important one, or the new voice does not start.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::sdl {

class OpenAlDevice : public AudioDevice {
  public:
    // Null (with the reason in *why) when OpenAL has no output device or context.
    static std::unique_ptr<OpenAlDevice> Open(std::string* why = nullptr);
    ~OpenAlDevice() override;

    const char* Name() const override { return "openal"; }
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

    // The name OpenAL gives the output device.
    const std::string& deviceName() const { return deviceName_; }
    int sourcesInUse() const;
    // At most this many sources are made (tests lower it to see voices dropped).
    void SetSourceLimit(int n) { sourceLimit_ = n; }

  private:
    OpenAlDevice(ALCdevice* d, ALCcontext* c);
    struct Buffer {
        ALuint id = 0;
        int users = 0;
    };
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        ALuint buffer = 0;
        ALuint source = 0;  // 0 while not playing
        float length = 0;
        float time = 0;  // clip time while not playing
        float gain = 1, pitch = 1;
        bool loop = false;
        int priority = 128;
    };
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    ALuint AcquireSource(int forPriority);
    void Release(Voice& v, float keepTime);
    void ApplyParams(const Voice& v) const;
    // A source that ran to the end of a non-looping clip is given back.
    void Reap(Voice& v);

    ALCdevice* device_;
    ALCcontext* context_;
    std::string deviceName_;
    std::map<const AudioClip*, Buffer> buffers_;
    std::map<int, Voice> voices_;
    std::vector<ALuint> freeSources_;
    int sourcesMade_ = 0;
    int sourceLimit_ = 64;
    int nextId_ = 1;
};

}  // namespace engine::sdl
