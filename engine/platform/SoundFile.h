// Reads a sound file (WAV, OGG Vorbis and the other formats of the platform's codec
// library) as interleaved 16-bit samples, so the audio module never includes the codec.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

class SoundFile {
  public:
    SoundFile() = default;
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Opens the file and reads its header; false with the reason in error().
    bool Open(const std::filesystem::path& path);
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames the header declares (one sample per channel each).
    std::int64_t frames() const { return frames_; }
    // Reads up to `frames` frames into `out` (frames × channels values); the frames read, or
    // -1 with the reason in error().
    std::int64_t Read(std::int16_t* out, std::int64_t frames);
    const std::string& error() const { return error_; }

  private:
    void* handle_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::int64_t frames_ = 0;
    std::string error_;
};

}  // namespace engine
