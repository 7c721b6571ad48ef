// engine::SoundFile in the web build: SDL's WAV reader (the game's sounds are PCM WAV), which
// the page links anyway, in place of libsndfile. The whole file is read at Open and converted
// to 16-bit samples once.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/platform/SoundFile.h"

namespace engine {

namespace {
struct Samples {
    std::vector<std::int16_t> data;
    std::int64_t next = 0;  // frames handed out so far
};
}  // namespace

SoundFile::~SoundFile() {
    delete static_cast<Samples*>(handle_);
}

bool SoundFile::Open(const std::filesystem::path& path) {
    delete static_cast<Samples*>(handle_);
    handle_ = nullptr;
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &buf, &len)) {
        error_ = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt{};
    const int need = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                       spec.channels, spec.freq);
    if (need < 0) {
        error_ = SDL_GetError();
        SDL_FreeWAV(buf);
        return false;
    }
    std::vector<Uint8> bytes(static_cast<size_t>(len) * std::max(1, cvt.len_mult));
    std::memcpy(bytes.data(), buf, len);
    SDL_FreeWAV(buf);
    size_t outLen = len;
    if (need > 0) {
        cvt.buf = bytes.data();
        cvt.len = static_cast<int>(len);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        outLen = static_cast<size_t>(cvt.len_cvt);
    }
    auto* s = new Samples;
    s->data.resize(outLen / sizeof(std::int16_t));
    std::memcpy(s->data.data(), bytes.data(), s->data.size() * sizeof(std::int16_t));
    handle_ = s;
    channels_ = spec.channels;
    sampleRate_ = spec.freq;
    frames_ = static_cast<std::int64_t>(s->data.size()) / std::max<int>(1, spec.channels);
    return true;
}

std::int64_t SoundFile::Read(std::int16_t* out, std::int64_t frames) {
    auto* s = static_cast<Samples*>(handle_);
    if (!s) {
        error_ = "no sound file is open";
        return -1;
    }
    const std::int64_t got =
        std::clamp<std::int64_t>(frames_ - s->next, 0, std::max<std::int64_t>(0, frames));
    std::memcpy(out, s->data.data() + s->next * channels_,
                static_cast<size_t>(got * channels_) * sizeof(std::int16_t));
    s->next += got;
    return got;
}

}  // namespace engine
