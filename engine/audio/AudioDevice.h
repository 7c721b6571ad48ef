// The sound output behind AudioSource. The headless back end uses a null device.
#pragma once

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* Name() const = 0;
    // Advances playback by one frame of unscaled time.
    virtual void Update(float unscaledDelta) = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    const char* Name() const override { return "null"; }
    void Update(float) override {}
};

}  // namespace engine
