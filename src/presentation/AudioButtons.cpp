/*
 * Turns pointer input, UI clicks and elapsed time into sounds. Button3D and UIClickSound ask
 * AudioManager for the shared effect, while SoundPlayTime drives an audio source of its own object
 * with two timers.
 */
#include "presentation/AudioButtons.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "presentation/AudioManager.h"

namespace harfriz {

using engine::Input;

// ---- Button3D ------------------------------------------------------------------

bool Button3D::PointerOver(engine::Vector2 screen) const {
    // Without a main camera nothing counts as hit, which also cancels a press in progress.
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    // Through the whole view depth; the nearest collider takes the pointer.
    engine::Vector3 from = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    engine::Vector3 to = cam->ScreenToWorldPoint({screen.x, screen.y, 1000});
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, to, hit) || !hit.collider) return false;
    const engine::Transform& t = hit.collider->transform();
    return t.IsChildOf(&transform());  // this object or one below it
}

void Button3D::Update() {
    // Only a press that begins on the object arms the click; dragging onto it with the button held
    // does not. Press and release within one frame still work, because the release is tested last.
    if (Input::GetMouseButtonDown(0)) flag = PointerOver(Input::mousePosition());
    // Leaving the object cancels the press, also in the frame of the release.
    if (flag && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) &&
        !PointerOver(Input::mousePosition()))
        flag = false;
    if (Input::GetMouseButtonUp(0) && flag) {
        // Cleared before the listeners run, so they already see the button as released.
        flag = false;
        onClick.Invoke();
        AudioManager::PlayFxClip("Click", 1);
    }
}

// ---- UIClickSound --------------------------------------------------------------

void UIClickSound::Start() {
    // The listener captures nothing, so it does not rely on this behaviour staying alive.
    if (auto* b = GetComponent<engine::ui::Button>())
        b->onClick.AddListener([] { AudioManager::PlayFxClip("Click", 1); });
}

// ---- SoundPlayTime -------------------------------------------------------------

void SoundPlayTime::PlayNow() {
    if (engine::AudioSource* s = audioSource.get()) {
        s->SetClip(sound01);
        s->Play();
    }
}

void SoundPlayTime::Start() {
    // After an immediate play the loop wait counts from now, but `waitTime` must pass as well:
    // with 8 s there and a 5 s loop, the second play comes at 8 s.
    loopTime = loopWaitTime;
    audioSource = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* s = audioSource.get()) s->playOnAwake = playOnAwake;
    if (playOnAwake) {
        PlayNow();
        // The engine has no component removal; a disabled behaviour never runs again.
        if (!loopCheck) SetEnabled(false);
    } else {
        loopTime = 0;
    }
}

void SoundPlayTime::Update() {
    const float dt = engine::Time::Delta();
    loopTime -= dt;
    timer += dt;
    // `timer` is not reset, so `waitTime` delays only the start. Without playOnAwake, a wait of 2
    // s and a loop of 5 s play at about 2, 7 and 12 s.
    if (timer >= waitTime && !flag && loopTime <= 0) {
        PlayNow();
        flag = false;
        loopTime = loopWaitTime;
        if (!loopCheck) SetEnabled(false);
    }
}

}  // namespace harfriz
