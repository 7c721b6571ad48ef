// A decoded sound: interleaved 16-bit PCM with its channel count and sample rate.
// Clips are immutable once made and shared between sources (std::shared_ptr<const AudioClip>).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // Decodes a WAV or OGG (Vorbis) file, mono or stereo. On failure returns null and puts the
    // reason in *error, or logs it as a warning when no error string is given.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // Interleaved samples (frames × channels); floats are clamped to -1..1.
    // Throws std::invalid_argument for a channel count other than 1 or 2, a rate below 1,
    // or a sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> Make(std::string name, const std::vector<float>& samples, int channels,
                                           int frequency);
    static std::shared_ptr<AudioClip> Make(std::string name, std::vector<std::int16_t> samples, int channels,
                                           int frequency);
    // Silence of the given length, rounded to whole frames (handy in tests).
    static std::shared_ptr<AudioClip> Silent(std::string name, double seconds, int channels = 1,
                                             int frequency = 8000);

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / frequency_); }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one sample per channel each).
    std::int64_t frames() const { return static_cast<std::int64_t>(data_.size()) / channels_; }
    // Interleaved PCM, frames() × channels() values.
    const std::vector<std::int16_t>& data() const { return data_; }

    AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency);

  private:
    std::string name_;
    std::vector<std::int16_t> data_;
    int channels_;
    int frequency_;
};

// The running engine's clip library: Get("Click") loads "audio/Click.wav" (or .ogg) through
// Paths::FindAsset on first use and keeps it for that engine. A clip that is missing or does
// not decode gives null, with one warning per name and engine. With no engine running every
// call throws std::logic_error.
class AudioClips {
  public:
    static std::shared_ptr<const AudioClip> Get(const std::string& name);
    // The same clip without keeping it here (a clip put under the name is still given): a
    // long one, such as a music track, then lives only while something holds it.
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    // Adds or replaces a clip under a name (generated sounds, tests).
    static void Put(const std::string& name, std::shared_ptr<const AudioClip> clip);
    // Forgets every cached clip and warning.
    static void Clear();
};

}  // namespace engine
