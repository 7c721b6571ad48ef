/*
 * Builds 16-bit clips from samples, silence or sound files, and keeps a library of them by name
 * for each engine. Every way of making a clip ends in the constructor, which checks the format. A
 * library lookup tries the stored clips first, then decodes a file, and remembers names that
 * failed so they are neither searched for nor reported again. One mutex guards both the clips and
 * the failed names.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SoundFile.h"

namespace engine {

namespace {

// The channel check has to come first, as the modulo below would divide by zero for 0 channels.
// Zero samples pass, so an empty clip is valid.
void CheckFormat(std::size_t samples, int channels, int frequency) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip: channels must be 1 or 2");
    if (frequency < 1) throw std::invalid_argument("audio clip: frequency must be positive");
    if (samples % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip: sample count is not a whole number of frames");
}

std::int16_t ToPcm16(float s) {
    if (!(s > -1.0f)) return -32767;  // also NaN
    if (s >= 1.0f) return 32767;
    return static_cast<std::int16_t>(std::lround(s * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels), frequency_(frequency) {
    // Checks the member, because the data parameter has already been moved from.
    CheckFormat(data_.size(), channels_, frequency_);
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, const std::vector<float>& samples, int channels,
                                           int frequency) {
    // Checked here as well as in the constructor, so a bad format throws before the samples are
    // converted.
    CheckFormat(samples.size(), channels, frequency);
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), ToPcm16);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, std::vector<std::int16_t> samples, int channels,
                                           int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double seconds, int channels, int frequency) {
    // Runs before the size is computed, since a negative channel count cast to size_t would become
    // enormous. The sample count is not known yet, and 0 fits either channel count.
    CheckFormat(0, channels, frequency);
    // Negative lengths give an empty clip. Half a second at 8000 Hz is 4000 frames, which in
    // stereo makes 8000 samples.
    double frames = std::round(std::max(0.0, seconds) * frequency);
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        std::string msg = "audio clip '" + path.string() + "': " + why;
        if (error)
            *error = msg;
        else
            Log::Warning(msg);
        return nullptr;
    };

    SoundFile file;
    if (!file.Open(path)) return fail(file.error());
    const int channels = file.channels();
    const std::int64_t frames = file.frames();
    if (channels != 1 && channels != 2)
        return fail("unsupported channel count " + std::to_string(channels) + " (mono or stereo only)");
    if (file.sampleRate() < 1) return fail("invalid sample rate");
    // An hour of stereo at 48 kHz is far beyond any game sound; refuse absurd headers.
    constexpr std::int64_t kMaxFrames = std::int64_t{48000} * 3600;
    // Must stay ahead of the allocation: a negative count would wrap in the size_t cast, and the
    // cap limits the buffer to 172,800,000 frames.
    if (frames < 0 || frames > kMaxFrames) return fail("implausible length");

    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // A file that declares zero frames skips the read and still yields a valid, empty clip.
    std::int64_t got = pcm.empty() ? 0 : file.Read(pcm.data(), frames);
    if (got < 0) return fail(file.error());
    // Fewer frames than declared is an error only when nothing was decoded. Otherwise the clip is
    // shortened, so its length matches the real audio, and the warning is logged even if the
    // caller passed an error string.
    if (got < frames) {
        // A truncated file decodes to what is there; say so rather than pad with silence.
        if (got == 0 && frames > 0) return fail("no audio data could be decoded");
        Log::Warning("audio clip '" + path.string() + "': truncated, " + std::to_string(got) + " of " +
                     std::to_string(frames) + " frames decoded");
        pcm.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(channels));
    }
    return std::make_shared<AudioClip>(path.stem().string(), std::move(pcm), channels, file.sampleRate());
}

// ---- AudioClips -------------------------------------------------------------

namespace {
// One library per engine: clips a test puts in or an engine loaded never reach the next one.
struct Library {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips;
    std::unordered_set<std::string> warned;
};
Library& TheLibrary(const char* what) {
    return Context::Require(what).State<Library>();
}
}  // namespace

namespace {
// Decodes "audio/NAME.wav" (or .ogg); null with one warning per name when it is missing or
// does not decode. The library's lock is held.
std::shared_ptr<const AudioClip> Decode(Library& lib, const std::string& name) {
    // A name that failed once stays null without touching the disk again, even if the file appears
    // later, until Put or Clear forgets the failure.
    if (lib.warned.count(name)) return nullptr;
    std::string why = "not found";
    std::filesystem::path path;
    if (!name.empty()) {
        for (const char* ext : {".wav", ".ogg"}) {
            path = Paths::FindAsset("audio/" + name + ext);
            if (!path.empty()) break;
        }
    }
    if (!path.empty()) {
        std::string error;
        // Passing the error string keeps Load from logging the failure itself, so the single
        // warning below is the only one.
        if (auto clip = AudioClip::Load(path, &error)) return clip;
        why = error;
    }
    lib.warned.insert(name);
    Log::Warning("audio clip '" + name + "': " + why);
    return nullptr;
}
}  // namespace

// The lock is held while decoding, so two threads asking for the same new name decode it once: the
// second waits, then finds it stored. Other library calls wait during that time too.
std::shared_ptr<const AudioClip> AudioClips::Get(const std::string& name) {
    Library& lib = TheLibrary("AudioClips::Get");
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    auto clip = Decode(lib, name);
    if (clip) lib.clips.emplace(name, clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClips::Load(const std::string& name) {
    Library& lib = TheLibrary("AudioClips::Load");
    std::lock_guard lock(lib.mutex);
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    // Unlike Get, the result is not stored, so each call for a name not in the library decodes the
    // file anew. Failures are still remembered.
    return Decode(lib, name);
}

void AudioClips::Put(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    Library& lib = TheLibrary("AudioClips::Put");
    std::lock_guard lock(lib.mutex);
    // Forgetting the failure matters when clip is null too: the entry is then removed, and the
    // next Get looks for the file again.
    lib.warned.erase(name);
    if (clip)
        lib.clips[name] = std::move(clip);
    else
        lib.clips.erase(name);
}

void AudioClips::Clear() {
    Library& lib = TheLibrary("AudioClips::Clear");
    std::lock_guard lock(lib.mutex);
    lib.clips.clear();
    lib.warned.clear();
}

}  // namespace engine
