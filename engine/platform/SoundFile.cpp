/*
 * Wraps a libsndfile handle, stored as an untyped pointer to keep the codec's types out of the
 * header; Open fills in the format and each Read continues where the previous one stopped.
 */
#include "engine/platform/SoundFile.h"

#include <sndfile.h>

namespace engine {

SoundFile::~SoundFile() {
    if (handle_) sf_close(static_cast<SNDFILE*>(handle_));
}

bool SoundFile::Open(const std::filesystem::path& path) {
    if (handle_) sf_close(static_cast<SNDFILE*>(handle_));
    SF_INFO info{};
    handle_ = sf_open(path.string().c_str(), SFM_READ, &info);
    if (!handle_) {
        // There is no handle to ask after a failed open; null makes libsndfile report that last
        // failure.
        error_ = sf_strerror(nullptr);
        return false;
    }
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    frames_ = info.frames;
    return true;
}

std::int64_t SoundFile::Read(std::int16_t* out, std::int64_t frames) {
    auto* f = static_cast<SNDFILE*>(handle_);
    sf_count_t got = sf_readf_short(f, out, frames);
    if (got < 0) {
        error_ = sf_strerror(f);
        return -1;
    }
    return got;
}

}  // namespace engine
