// Small behaviours that make the shared click sound and play scene clips.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class AudioClip;
class AudioSource;
class MeshCollider;
}  // namespace engine

namespace harfriz {

// A clickable object of the 3D scene: a press on one of its colliders (on the object or
// below it, hit through the main camera) that is released without the pointer having left
// them runs onClick and clicks. Leaving the object while pressed cancels the click.
class Button3D : public engine::Behaviour {
  public:
    engine::ui::Event<> onClick;
    bool flag = false;  // pressed on this object

    // Whether the pointer at `screen` hits this object first (nearest collider).
    bool PointerOver(engine::Vector2 screen) const;

    void Update() override;
};

// Put beside a UI button: its clicks play the shared "Click" effect.
class UIClickSound : public engine::Behaviour {
  public:
    void Start() override;
};

// Plays `sound01` on the audio source of its object after `waitTime` seconds, and with
// `loopCheck` again every `loopWaitTime` seconds. It plays the source directly, so the
// "fx" setting does not apply. A one-shot removes itself once it has played.
class SoundPlayTime : public engine::Behaviour {
  public:
    bool playOnAwake = false;
    bool loopCheck = false;
    float timer = 0;
    float waitTime = 1;
    float loopTime = 0;
    float loopWaitTime = 0;
    bool flag = false;
    std::shared_ptr<const engine::AudioClip> sound01;
    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
    void Update() override;

  private:
    void PlayNow();
};

}  // namespace harfriz
