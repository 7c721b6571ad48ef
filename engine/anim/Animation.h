// The animation player: named clips played one at a time on the object it sits on.
// Stepped in the engine's animation phase (after delayed calls, before LateUpdate); events
// of the playing clip call the named handlers of the object's behaviours.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animation : public Behaviour {
  public:
    // Multiplies the clip's advance; below 0 counts as 0.
    float speed = 1;
    // Plays the default clip when the behaviour starts and whenever it is enabled again.
    bool playAutomatically = true;
    // Advance with unscaled time (keeps running while the game is paused).
    bool unscaledTime = false;

    // Clips are shared, so every instance of a prefab can use the same set. A clip added
    // under a name already present replaces it. The first clip added is the default one
    // unless SetDefaultClip says otherwise. An empty `name` keeps the clip's own name.
    void AddClip(AnimationClip clip, const std::string& name = "");
    void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = "");
    void RemoveClip(const std::string& name);
    const AnimationClip* clip(const std::string& name) const;
    int clipCount() const { return static_cast<int>(clips_.size()); }
    const std::string& defaultClip() const { return defaultClip_; }
    void SetDefaultClip(const std::string& name) { defaultClip_ = name; }

    // Starts the named clip from its beginning, replacing whatever plays (also itself).
    // False (with one warning per name) when there is no such clip.
    bool Play(const std::string& name);
    // Plays the default clip; false when there is none.
    bool Play();
    // Back to the start of the current clip (or of the named one, if it is the current one);
    // a playing clip goes on playing from there.
    void Rewind();
    void Rewind(const std::string& name);
    // Stops and rewinds; the values the clip wrote stay.
    void Stop();
    void Stop(const std::string& name);

    bool IsPlaying() const { return state_.playing(); }
    bool IsPlaying(const std::string& name) const { return state_.playing() && currentName_ == name; }
    // The clip last played ("" before any), playing or finished.
    const std::string& currentClip() const { return currentName_; }
    // Seconds into the current clip, not wrapped.
    float time() const { return static_cast<float>(state_.time()); }
    void SetTime(float seconds) { state_.SetTime(seconds); }
    float normalizedTime() const { return state_.normalizedTime(); }

    // Writes the current clip's values at its current time now, without advancing or events.
    void Sample();
    // Writes the named clip's values at `time` seconds (after its wrap mode); false if unknown.
    bool SampleAt(const std::string& name, float time);

    void Start() override;
    void OnEnable() override;
    void AnimationStep() override;

  private:
    struct Entry {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
    };
    const Entry* Find(const std::string& name) const;

    std::vector<Entry> clips_;
    std::string defaultClip_;
    std::string currentName_;
    ClipPlayback state_;
    AnimationBinder binder_;
    unsigned generation_ = 0;  // bumped by every Play/Stop, so event handlers can take over
    bool startedOnce_ = false;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
