/*
 * Start hides the bubble each time it runs, then leaves the timing to the Greet routine, which the
 * static flag lets past its first line once.
 */
#include "presentation/GrandMother.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "presentation/AudioManager.h"

namespace harfriz {

void GrandMother::Start() {
    if (dialougeObj) dialougeObj->SetActive(false);
    StartRoutine(Greet());
}

engine::Routine GrandMother::Greet() {
    if (flag) co_return;
    // Set before the first wait, so another Start during that pause cannot begin a second
    // greeting.
    flag = true;
    co_await engine::Wait(engine::Random::Range(2.0f, 3.0f));
    if (dialougeObj) dialougeObj->SetActive(true);
    // Stays 0 for an empty list or a null clip, so the bubble then gets no display time.
    float seconds = 0;
    if (!startAudioList.empty()) {
        const auto& clip = startAudioList[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(startAudioList.size())))];
        if (clip) {
            AudioManager::PlayAudioFx(clip, 0.2f, 1, false, 0);
            seconds = clip->length();
        }
    }
    co_await engine::Wait(seconds);
    if (dialougeObj) dialougeObj->SetActive(false);
}

}  // namespace harfriz
