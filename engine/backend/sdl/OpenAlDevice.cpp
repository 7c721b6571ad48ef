/*
 * Keeps a table of voices whose play state lives partly here and partly in an OpenAL source. While
 * a voice holds a source, the source is the authority on its position; without one, the stored
 * time is. PlayVoice obtains a source through AcquireSource, and pausing, stopping, destroying,
 * losing out to another voice and Reap hand it back through Release. Update has to run regularly
 * so that sources which finished by themselves return to the free list. The AL calls rely on the
 * context made current in Open.
 */
#include "engine/backend/sdl/OpenAlDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine::sdl {

std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(std::string* why) {
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        if (why) *why = "no OpenAL output device";
        return nullptr;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || !alcMakeContextCurrent(c)) {
        if (why) *why = "OpenAL context could not be made";
        if (c) alcDestroyContext(c);
        alcCloseDevice(d);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(d, c));
}

OpenAlDevice::OpenAlDevice(ALCdevice* d, ALCcontext* c) : device_(d), context_(c) {
    const ALCchar* name = alcGetString(d, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "";
    alListenerf(AL_GAIN, 1.0f);
    alGetError();
}

// Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a source.
// Those still held join the free list so that one call deletes them all. The context must stay
// current until the AL objects are gone.
OpenAlDevice::~OpenAlDevice() {
    for (auto& [id, v] : voices_)
        if (v.source) {
            alSourceStop(v.source);
            alSourcei(v.source, AL_BUFFER, 0);
            freeSources_.push_back(v.source);
        }
    if (!freeSources_.empty())
        alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

OpenAlDevice::Voice* OpenAlDevice::Find(int voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}
const OpenAlDevice::Voice* OpenAlDevice::Find(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

int OpenAlDevice::CreateVoice(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->frames() <= 0) return 0;
    // Indexing adds an entry with id 0 for a clip not seen before, which is how the next test
    // knows the samples still have to be uploaded.
    Buffer& b = buffers_[clip.get()];
    if (!b.id) {
        // Clears any older error, so the check below reports only on this upload.
        alGetError();
        alGenBuffers(1, &b.id);
        const auto& pcm = clip->data();
        ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b.id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(pcm[0])),
                     clip->frequency());
        if (alGetError() != AL_NO_ERROR) {
            if (b.id) alDeleteBuffers(1, &b.id);
            // Dropping the entry lets a later call try the clip again; `b` dangles from here on.
            buffers_.erase(clip.get());
            Log::Warning("audio: clip '" + clip->name() + "' could not be loaded into OpenAL");
            return 0;
        }
    }
    b.users++;
    Voice v;
    v.buffer = b.id;
    v.length = clip->length();
    v.clip = std::move(clip);
    // Ids count up from 1, which leaves 0 free to mean failure.
    int id = nextId_++;
    voices_.emplace(id, std::move(v));
    return id;
}

void OpenAlDevice::DestroyVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // The source must let go of the buffer before the buffer can be deleted. The voice is erased
    // last, because its clip pointer is the key for the buffer lookup.
    Release(*v, 0);
    auto it = buffers_.find(v->clip.get());
    if (it != buffers_.end() && --it->second.users <= 0) {
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    voices_.erase(voice);
}

void OpenAlDevice::ApplyParams(const Voice& v) const {
    if (!v.source) return;
    alSourcef(v.source, AL_MAX_GAIN, 16.0f);  // the mixer may boost above 1
    alSourcef(v.source, AL_GAIN, v.gain);
    // OpenAL refuses a pitch of 0; a near-zero rate is as good as standing still.
    alSourcef(v.source, AL_PITCH, std::max(v.pitch, 1e-3f));
    alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::SetVoiceParams(int voice, float gain, float pitch, bool loop) {
    Voice* v = Find(voice);
    if (!v) return;
    // Negative values become 0, and so does NaN, as the comparison is then false. The values are
    // stored even without a source and applied when PlayVoice gets one.
    v->gain = gain > 0 ? gain : 0;
    v->pitch = pitch > 0 ? pitch : 0;
    v->loop = loop;
    ApplyParams(*v);
}

void OpenAlDevice::SetVoicePriority(int voice, int priority) {
    if (Voice* v = Find(voice)) v->priority = std::clamp(priority, 0, 256);
}

// Tries a free source, then a new one, then one taken from another voice. The source returned is
// on no list, so the caller must store it in a voice or it is lost. Returns 0 if none can be had.
ALuint OpenAlDevice::AcquireSource(int forPriority) {
    if (!freeSources_.empty()) {
        ALuint s = freeSources_.back();
        freeSources_.pop_back();
        return s;
    }
    if (sourcesMade_ < sourceLimit_) {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() == AL_NO_ERROR && s) {
            ++sourcesMade_;
            return s;
        }
        // If 20 sources exist and the next fails, the limit drops to 20 and later calls go
        // straight to taking one over.
        sourceLimit_ = sourcesMade_;  // the device has no more
    }
    // Take the source of the least important playing voice, if it matters less than this one.
    Voice* victim = nullptr;
    for (auto& [id, v] : voices_) {
        // Equal priority never displaces: a request at 128 can take from a voice at 200, but not
        // from one at 128 or 50.
        if (!v.source || v.priority <= forPriority) continue;
        if (!victim || v.priority > victim->priority) victim = &v;
    }
    if (!victim) return 0;
    // The loser's time goes to 0, so playing it again starts from the beginning. Release has just
    // pushed its source, so the list is not empty below.
    Release(*victim, 0);
    ALuint s = freeSources_.back();
    freeSources_.pop_back();
    return s;
}

void OpenAlDevice::Release(Voice& v, float keepTime) {
    if (!v.source) return;
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    freeSources_.push_back(v.source);
    v.source = 0;
    v.time = keepTime;
}

void OpenAlDevice::Reap(Voice& v) {
    if (!v.source) return;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) Release(v, 0);
}

void OpenAlDevice::PlayVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (v->source) {
        // The source may have ended since the last Update; giving it back here lets the voice
        // restart at once.
        Reap(*v);
        if (v->source) return;  // already playing
    }
    // With a length of 2 s, a time from about 1.9999 s counts as the end.
    if (v->time >= v->length - 1e-4f) {
        // Played from its very end: a looping voice wraps to the start, another one is over.
        v->time = 0;
        if (!v->loop) return;
    }
    ALuint s = AcquireSource(v->priority);
    if (!s) return;  // every source is busy with a more important voice
    v->source = s;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(v->buffer));
    // Relative to the listener at distance zero, so the sound is neither panned nor weakened by
    // distance.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    ApplyParams(*v);
    // The offset applies to the attached buffer, so it is set after AL_BUFFER.
    alSourcef(s, AL_SEC_OFFSET, std::clamp(v->time, 0.0f, v->length));
    alSourcePlay(s);
}

void OpenAlDevice::PauseVoice(int voice) {
    Voice* v = Find(voice);
    if (!v || !v->source) return;
    // Read before Release, which clears the source. If the clip has already run out this gives 0,
    // and the next play starts over.
    float t = VoiceTime(voice);
    Release(*v, t);
}

void OpenAlDevice::StopVoice(int voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Release(*v, 0);
    // Release does nothing for a voice without a source, so a paused one needs its time reset
    // here.
    v->time = 0;
}

bool OpenAlDevice::IsVoicePlaying(int voice) const {
    const Voice* v = Find(voice);
    if (!v || !v->source) return false;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

float OpenAlDevice::VoiceTime(int voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0;
    if (!v->source) return v->time;
    ALint state = 0;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0;  // ran to the end
    ALfloat t = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &t);
    return std::clamp(static_cast<float>(t), 0.0f, v->length);
}

void OpenAlDevice::SetVoiceTime(int voice, float seconds) {
    Voice* v = Find(voice);
    if (!v) return;
    float t = std::clamp(seconds, 0.0f, v->length);
    // The stored time is left alone while a source is held, since VoiceTime then asks the source.
    if (v->source) {
        alSourcef(v->source, AL_SEC_OFFSET, t);
    } else {
        v->time = t;
    }
}

void OpenAlDevice::Update(float) {
    // Reap changes voices but removes none, so the loop over the map stays valid.
    for (auto& [id, v] : voices_) Reap(v);
}

int OpenAlDevice::sourcesInUse() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](auto& e) { return e.second.source != 0; }));
}

}  // namespace engine::sdl
