// The mixer: a tree of groups whose loudness (decibels) multiplies down to the sources
// routed into them, with some groups' loudness exposed under parameter names.
// The default tree is "Master" > "Music", "SFX", with "masterVol" on Master, "musicVol" on
// Music and "sfxVol" on SFX, all at 0 dB.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioMixer {
  public:
    static constexpr float kSilentDb = -80;  // at or below this a group is silent
    static constexpr float kMaxDb = 20;

    AudioMixer();

    // The running engine's mixer (it lives with the engine's audio device).
    static AudioMixer& Main();

    // Exposed parameters. SetFloat clamps to kSilentDb..kMaxDb; both return false (and change
    // nothing) for a name that is not exposed.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    // Back to 0 dB.
    bool ClearFloat(const std::string& name);

    // Groups. AddGroup returns false when the name is taken or the parent is unknown;
    // Expose returns false for an unknown group or a parameter name already in use.
    bool AddGroup(const std::string& name, const std::string& parent = "Master");
    bool Expose(const std::string& parameter, const std::string& group);
    bool HasGroup(const std::string& name) const { return Index(name) >= 0; }
    // Linear gain of a group: its own loudness times its parents'. "" means Master;
    // an unknown name gives Master's gain.
    float GroupGain(const std::string& group) const;

    // 10^(dB/20); 0 at or below kSilentDb.
    static float DbToLinear(float decibels);
    static float LinearToDb(float linear);

  private:
    struct Group {
        std::string name;
        int parent = -1;
        float decibels = 0;
    };
    struct Parameter {
        std::string name;
        int group = 0;
    };
    int Index(const std::string& group) const;
    const Parameter* FindParameter(const std::string& name) const;

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

// The listener's master volume, 0..1 (clamped), applied to every source after the mixer.
class AudioListener {
  public:
    static float volume();
    static void SetVolume(float v);
};

}  // namespace engine
