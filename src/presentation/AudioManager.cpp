/*
 * Reads the sound list, builds the manager from it and plays music and effects. The static calls
 * reach the manager through instance(): music calls only set the selected track, its target volume
 * and the shared fade rate, and Update then moves the sources each frame. Effects instead run as
 * routines on the manager, each making a temporary source. Master volume fades are also routines,
 * with one handle kept so that a new fade or a direct setting replaces the running one.
 */
#include "presentation/AudioManager.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"

namespace harfriz {

using engine::Mathf::MoveTowards;

// ---- the sound list ----------------------------------------------------------

AudioCatalog AudioCatalog::Parse(const std::string& text, const std::string& source) {
    AudioCatalog c;
    std::istringstream in(text);
    std::string line;
    // Counts skipped lines too, so the number in an error matches the line in the file.
    int no = 0;
    auto fail = [&](const std::string& problem) {
        throw AudioCatalogError(source + ":" + std::to_string(no) + ": " + problem);
    };
    while (std::getline(in, line)) {
        ++no;
        // The file is opened in binary mode, so a Windows line ending leaves its '\r' here, where
        // it would spoil the number in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        size_t from = 0;
        // Empty fields are kept: two tabs always give three fields, even with nothing between
        // them, and the checks below then name the exact problem.
        for (;;) {
            size_t tab = line.find('\t', from);
            f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        if (f.size() != 3)
            fail("expected name<TAB>fx|music<TAB>seconds, got " + std::to_string(f.size()) + " field(s)");
        Entry e;
        e.name = f[0];
        if (e.name.empty()) fail("empty sound name");
        if (f[1] == "fx")
            e.music = false;
        else if (f[1] == "music")
            e.music = true;
        else
            fail("sound '" + e.name + "': kind must be fx or music, not '" + f[1] + "'");
        try {
            size_t used = 0;
            e.seconds = std::stof(f[2], &used);
            // std::stof accepts a number followed by other text: for "1.5s" it uses 3 of 4
            // characters, so the count must be compared. This throw lands in the catch below and
            // gets the same message as an unreadable number.
            if (used != f[2].size()) throw std::invalid_argument("trailing text");
        } catch (const std::exception&) {
            fail("sound '" + e.name + "': length '" + f[2] + "' is not a number");
        }
        // The negated test also rejects NaN, which fails every comparison; infinity needs the
        // second test.
        if (!(e.seconds > 0) || !std::isfinite(e.seconds))
            fail("sound '" + e.name + "': length must be above 0");
        if (c.Find(e.name)) fail("sound '" + e.name + "' is listed twice");
        c.entries.push_back(std::move(e));
    }
    return c;
}

AudioCatalog AudioCatalog::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AudioCatalogError(path.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path.string());
}

AudioCatalog AudioCatalog::Shipped() {
    std::filesystem::path p = engine::Paths::FindAsset(kAssetPath);
    if (p.empty())
        throw AudioCatalogError(std::string(kAssetPath) + ": not found (the build generates it with sfxgen)");
    return LoadFile(p);
}

const AudioCatalog::Entry* AudioCatalog::Find(const std::string& name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

// ---- named effects -------------------------------------------------------------

void AudioFxClip::Play() {
    // Uses the clip's own loudness; the overload with an argument replaces that value rather than
    // scaling it.
    Play(volume);
}

void AudioFxClip::Play(float v) {
    // A fixed pitch takes no draw, so a click does not shift the board's random sequence.
    float pitch =
        pitchRange.x == pitchRange.y ? pitchRange.x : engine::Random::Range(pitchRange.x, pitchRange.y);
    AudioManager::PlayAudioFx(audioClip, v, pitch, false, 0);
}

// ---- the manager ---------------------------------------------------------------

const MusicClass* AudioManager::CurrentMusic() const {
    // The index is public and may be -1, so it is checked at both ends. The pointer refers into
    // `musics` and is invalid once that vector grows.
    return currentMusic >= 0 && static_cast<size_t>(currentMusic) < musics.size()
               ? &musics[static_cast<size_t>(currentMusic)]
               : nullptr;
}

void AudioManager::AddSounds(AudioManager& m, const AudioCatalog& catalog) {
    for (const AudioCatalog::Entry& e : catalog.entries) {
        if (e.music) {
            // The track's clip is loaded when it starts to sound (see MusicClass).
            engine::SceneObject* o = engine::CreateObject(e.name, &m.transform());
            auto* src = o->AddComponent<engine::AudioSource>();
            src->loop = true;
            src->playOnAwake = false;
            // Starts silent, because Update calls Play only for the selected track once its volume
            // is above 0.
            src->volume = 0;
            src->outputGroup = "Music";
            m.musics.push_back(MusicClass{e.name, 1, src});
        } else {
            m.audioFxClips.push_back(AudioFxClip{e.name, engine::AudioClips::Get(e.name), 1, {1, 1}});
        }
    }
}

std::shared_ptr<engine::Prefab> AudioManager::MakePrefab() {
    // The list is read each time the template is instantiated, not when it is made. It is parsed
    // in full before AddSounds runs, so a malformed list adds no sounds at all.
    return engine::Prefab::Make("AudioManager", [](engine::Transform* parent) {
        engine::SceneObject* o = engine::CreateObject("AudioManager", parent);
        auto* m = o->AddComponent<AudioManager>();
        try {
            AddSounds(*m, AudioCatalog::Shipped());
        } catch (const std::exception& e) {
            // The start of the game checks the assets; a late failure (a test without the
            // generated sounds) plays on in silence rather than crashing.
            engine::Log::Error(std::string("AudioManager: ") + e.what() + "; playing without sounds");
        }
        return o;
    });
}

AudioManager* AudioManager::instance() {
    // Tries the cheapest way first: the remembered manager, then a scene object of that name, then
    // the template. A manager found in the scene is therefore used before a second one is made.
    if (AudioManager* m = _p.get()) return m;
    if (engine::SceneObject* o = engine::FindObject("AudioManager"))
        if (auto* m = o->GetComponent<AudioManager>()) {
            _p = m;
            return m;
        }
    if (!engine::Resources::Get("AudioManager")) engine::Resources::Register(MakePrefab());
    engine::SceneObject* o = engine::Resources::Get("AudioManager")->Instantiate(nullptr);
    AudioManager* m = o ? o->GetComponent<AudioManager>() : nullptr;
    if (!m) {
        // A template registered without the behaviour: fall back to ours.
        if (o) engine::Destroy(o);
        o = MakePrefab()->Instantiate(nullptr);
        m = o->GetComponent<AudioManager>();
    }
    engine::KeepAcrossLoads(o);
    // Sets the name that the search above looks for, whatever name the template gave its object.
    o->SetName("AudioManager");
    _p = m;
    return m;
}

void AudioManager::OnDestroy() {
    // Clears the reference only if it points here, so destroying another manager does not make the
    // game forget the current one.
    if (_p.get() == this) _p = nullptr;
}

void AudioManager::Start() {
    // Kept on purpose: stored preferences spell the key "aduioFxActive".
    const bool on = engine::Prefs::GetInt("aduioFxActive", 1) == 1;
    aduioFxActive = on;
    aduioFxVolume = on ? 1.0f : 0.0f;
    musicActive = on;
    musicVolume = on ? 1.0f : 0.0f;
}

void AudioManager::Update() {
    const float dt = engine::Time::Delta();
    // At 3 units per second, a full change between silent and loud takes a third of a second.
    aduioFxVolume = MoveTowards(aduioFxVolume, aduioFxActive ? 1.0f : 0.0f, 3 * dt);
    musicVolume = MoveTowards(musicVolume, musicActive ? 1.0f : 0.0f, 3 * dt);
    engine::AudioMixer& mixer = engine::AudioMixer::Main();
    // The factor is mapped linearly to decibels, so 0.5 gives -40 dB, not half the amplitude.
    mixer.SetFloat("sfxVol", engine::Mathf::Lerp(-80, 0, aduioFxVolume));
    mixer.SetFloat("musicVol", engine::Mathf::Lerp(-80, 0, musicVolume));

    for (size_t i = 0; i < musics.size(); ++i) {
        MusicClass& track = musics[i];
        engine::AudioSource* src = track.aduioSource.get();
        if (!src) continue;
        const float step = _fadeSpeed * dt;
        if (static_cast<int>(i) == currentMusic) {
            // The rate is in volume units per second: at 0.5, a rise from silence to 0.8 takes 1.6
            // s. A rate of 0 freezes every track at its present volume.
            src->volume = MoveTowards(src->volume, track.volume, step);
            if (src->volume > 0 && !src->isPlaying()) {
                // A clip the source already has is left alone. The flag is set only for a clip
                // loaded here, so the fade-out branch releases nothing else.
                if (!src->clip()) {
                    src->SetClip(engine::AudioClips::Load(track.name));
                    track.loadedOnPlay = src->clip() != nullptr;
                }
                src->Play();
            }
        } else {
            src->volume = MoveTowards(src->volume, 0, step);
            // The exact comparison with 0 works because MoveTowards lands on its target instead of
            // passing it.
            if (src->volume == 0 && src->isPlaying()) src->Stop();
            if (track.loadedOnPlay && !src->isPlaying()) {
                src->SetClip(nullptr);
                track.loadedOnPlay = false;
            }
        }
    }
}

void AudioManager::PlayAudioFx(const Clip& clip, float volume, float pitch, bool, float delay) {
    // Asked now, decided now: a sound already requested plays even if the switch flips.
    if (!SaveRead::Bool("fx", true)) return;
    AudioManager* m = instance();
    m->StartRoutine(m->EffectRoutine(Effect{clip, volume, pitch}, delay));
}

// The effect is taken by value, so the routine keeps the clip alive through the delay after the
// caller's reference is gone.
engine::Routine AudioManager::EffectRoutine(Effect e, float delay) {
    if (delay > 0) co_await engine::Wait(delay);
    // Checked before an object is made. A positive pitch is also needed for the division at the
    // end, and the negated tests drop NaN as well.
    if (!e.clip || !(e.pitch > 0) || !(e.volume > 0)) co_return;

    engine::SceneObject* o = engine::CreateObject("fx");
    // Lets a sound finish when the scene changes while it plays.
    engine::KeepAcrossLoads(o);
    o->transform().SetParent(&transform(), false);
    auto* src = o->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->pitch = e.pitch;
    src->priority = 2;
    src->outputGroup = audioFxEffect;
    src->volume = e.volume;
    src->SetClip(e.clip);
    src->Play();
    if (effectSink) effectSink(e);
    // Pitch changes the playing time: a 2 s clip at pitch 0.5 lasts 4 s, so its object goes after
    // 5 s. The extra second keeps the end from being cut off.
    engine::Destroy(o, e.clip->length() / e.pitch + 1);
}

void AudioManager::PlayMusic(const std::string& audioName, float volume, float fadeSpeed) {
    AudioManager* m = instance();
    _fadeSpeed = fadeSpeed;
    // Deselects first, so an unknown name leaves no track selected and the old one fades out at
    // the new rate.
    m->currentMusic = -1;
    for (size_t i = 0; i < m->musics.size(); ++i)
        if (m->musics[i].name == audioName) {
            m->currentMusic = static_cast<int>(i);
            break;
        }
    if (m->currentMusic < 0) return;
    MusicClass& track = m->musics[static_cast<size_t>(m->currentMusic)];
    // Applies even if this track was already selected, so repeating the call dips to silence and
    // fades in again. A source still playing is not stopped and goes on from its current position.
    if (engine::AudioSource* src = track.aduioSource.get()) src->volume = 0;
    track.volume = volume;
}

void AudioManager::StopMusic(float fadeSpeed) {
    instance()->currentMusic = -1;
    _fadeSpeed = fadeSpeed;
}

void AudioManager::SetMusicVolume(const std::string& audioName, float volume, float) {
    for (MusicClass& track : instance()->musics)
        if (track.name == audioName) {
            // Only changes the target. The selected track moves there at the current fade rate;
            // another track stays silent, and PlayMusic overwrites the value when it selects it.
            track.volume = volume;
            return;
        }
}

AudioFxClip* AudioManager::GetAudioFxClip(const std::string& clipName) {
    for (AudioFxClip& c : instance()->audioFxClips)
        if (c.name.find(clipName) != std::string::npos) return &c;
    return nullptr;
}

void AudioManager::PlayFxClip(const std::string& clipName, float volume) {
    // An unknown name is silently ignored.
    if (AudioFxClip* c = GetAudioFxClip(clipName)) c->Play(volume);
}

void AudioManager::SetMasterVolume(float volume) {
    // A fade left running would change the volume again on its next frame.
    masterFade_->Stop();
    engine::AudioListener::SetVolume(engine::Mathf::Clamp01(volume));
}

float AudioManager::GetMasterVolume() {
    return engine::AudioListener::volume();
}

void AudioManager::FadeMasterVolume(float volume, float duration) {
    masterFade_->Stop();
    AudioManager* m = instance();
    masterFade_ = m->StartRoutine(m->FadeMaster(engine::Mathf::Clamp01(volume), duration));
}

engine::Routine AudioManager::FadeMaster(float volume, float duration) {
    // A zero or negative duration jumps at once instead of dividing by zero.
    const float rate = duration > 0 ? 1 / duration : INFINITY;
    // The loop can wait for equality because the last step lands exactly on the target.
    while (engine::AudioListener::volume() != volume) {
        co_await engine::NextFrame();
        float v = MoveTowards(engine::AudioListener::volume(), volume, rate * engine::Time::Delta());
        engine::AudioListener::SetVolume(v);
    }
    engine::AudioListener::SetVolume(volume);
}

}  // namespace harfriz
