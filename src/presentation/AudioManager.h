// The game's one audio manager: background music as long-lived looping sources that are
// cross-faded every frame toward the selected track, and fire-and-forget sound effects,
// each on a short-lived "fx" object that removes itself once its clip has played.
//
// The "fx" setting of the save store gates every effect at the moment it is requested (a
// delayed effect already asked for still plays). The "music" setting is the callers' to
// honour: they call PlayMusic or StopMusic as it says.
//
// The mixer's exposed "sfxVol" and "musicVol" (decibels) follow the static loudness
// factors aduioFxVolume / musicVolume, which move toward aduioFxActive / musicActive at
// 3 units per second. The listener's master volume is the last stage.
//
// One manager lives for the whole run: instance() takes the scene object named
// "AudioManager" if there is one, else creates it from the resource template of that name
// (registered on first use from the shipped sound list when nobody registered one) and
// keeps it across scene loads.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace harfriz {

// A bad sound list. The message reads "<file>:<line>: <problem>".
class AudioCatalogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The list of the game's sounds, one "name<TAB>fx|music<TAB>seconds" line per clip, as the
// sound generator writes it next to the clips ("audio/sounds.txt"). Blank lines and lines
// starting with '#' are skipped.
struct AudioCatalog {
    struct Entry {
        std::string name;
        bool music = false;
        float seconds = 0;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;

    static constexpr const char* kAssetPath = "audio/sounds.txt";

    // Throws AudioCatalogError naming `source`, the line and the problem: a line without
    // three fields, an empty name, a kind other than fx/music, a length that is not a
    // positive number, or a name given twice.
    static AudioCatalog Parse(const std::string& text, const std::string& source);
    static AudioCatalog LoadFile(const std::filesystem::path& path);
    // The shipped list (engine::Paths::FindAsset(kAssetPath)); a missing file is an error.
    static AudioCatalog Shipped();

    const Entry* Find(const std::string& name) const;
};

// One music track: the scene source that plays it (looping) and its loudness when selected.
// A source made without a clip gets the track's clip (engine::AudioClips::Load(name)) when it
// starts to sound and lets it go once faded out, so only the tracks being heard are in memory.
struct MusicClass {
    std::string name;
    float volume = 1;
    engine::Ref<engine::AudioSource> aduioSource;
    bool loadedOnPlay = false;  // the clip was loaded here to play, and is let go when it stops
};

// One named effect with its loudness and the range its pitch is drawn from.
struct AudioFxClip {
    std::string name;
    std::shared_ptr<const engine::AudioClip> audioClip;
    float volume = 1;
    engine::Vector2 pitchRange{1, 1};  // x = min, y = max

    void Play();
    // PlayAudioFx(audioClip, volume, pitch drawn uniformly from pitchRange, false, 0).
    void Play(float volume);
};

class AudioManager : public engine::Behaviour {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    // One effect as it starts to sound.
    struct Effect {
        Clip clip;
        float volume = 0;
        float pitch = 1;
    };

    // ---- fields, in the game's declaration order ----
    static inline engine::PerEngine<float> aduioFxVolume{"AudioManager.aduioFxVolume", 1};
    static inline engine::PerEngine<float> musicVolume{"AudioManager.musicVolume", 1};
    static inline engine::PerEngine<bool> aduioFxActive{"AudioManager.aduioFxActive", true};
    static inline engine::PerEngine<bool> musicActive{"AudioManager.musicActive", true};
    std::vector<MusicClass> musics;
    std::vector<AudioFxClip> audioFxClips;
    // Index into musics of the track being faded in; -1 when none (all tracks fade out).
    int currentMusic = -1;
    static inline engine::PerEngine<float> _fadeSpeed{"AudioManager._fadeSpeed",
                                                      0};  // volume units per second, for every track
    std::string audioFxEffect = "SFX";                     // mixer group of every effect source
    float sfxInGameVolume = 1;
    static inline engine::PerEngine<engine::Ref<AudioManager>> _p{"AudioManager._p"};

    // Told of every effect the moment its source starts (tests listen to the game here).
    static inline engine::PerEngine<std::function<void(const Effect&)>> effectSink{"AudioManager.effectSink"};

    // The selected track, or null.
    const MusicClass* CurrentMusic() const;

    // Finds or creates the singleton; never null while an engine runs.
    static AudioManager* instance();

    // ---- the game's calls ----
    // Nothing when the "fx" setting (save store, default true) is off now; otherwise an
    // effect after `delay` seconds of game time. `effect` is carried for the callers and
    // has no effect. A missing clip, pitch <= 0 or volume <= 0 is dropped silently.
    static void PlayAudioFx(const Clip& clip, float volume, float pitch, bool effect, float delay);
    // Selects the first track named exactly `audioName` (none when no track matches): it
    // restarts from silence and rises to `volume`; every other track falls to silence.
    // `fadeSpeed` becomes the rate for all tracks.
    static void PlayMusic(const std::string& audioName, float volume, float fadeSpeed);
    static void StopMusic(float fadeSpeed);
    // The first track named `audioName` gets `volume` as its target (`fadeSpeed` unused).
    static void SetMusicVolume(const std::string& audioName, float volume, float fadeSpeed);
    // The first clip whose name contains `clipName` (case-sensitive), or null.
    static AudioFxClip* GetAudioFxClip(const std::string& clipName);
    static void PlayFxClip(const std::string& clipName, float volume);
    // The listener's master volume, clamped to 0..1; stops a running fade.
    static void SetMasterVolume(float volume);
    static float GetMasterVolume();
    // Moves the master volume to `volume` at 1 / duration per second of game time.
    static void FadeMasterVolume(float volume, float duration);

    // The resource template "AudioManager": a manager with one looping source per music
    // track of the shipped sound list (group "Music") and one effect clip per effect. A
    // list that cannot be read leaves a silent manager, with an error logged.
    static std::shared_ptr<engine::Prefab> MakePrefab();
    // Adds the tracks and clips of `catalog` to `manager` (sources as children of its object).
    static void AddSounds(AudioManager& manager, const AudioCatalog& catalog);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine EffectRoutine(Effect e, float delay);
    engine::Routine FadeMaster(float volume, float duration);
    static inline engine::PerEngine<engine::RoutineHandle> masterFade_{"AudioManager.masterFade_"};
};

}  // namespace harfriz
