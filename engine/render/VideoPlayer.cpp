#include "engine/render/VideoPlayer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

void VideoPlayer::Play() {
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void VideoPlayer::SetTime(double t) {
    if (!(t >= 0)) t = 0;  // also catches NaN
    if (length > 0) t = isLooping ? std::fmod(t, length) : std::min(t, length);
    time_ = t;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !playing_) Play();
}

void VideoPlayer::AnimationStep() {
    if (!playing_) return;
    time_ += Time::UnscaledDelta();
    if (length <= 0 || time_ < length) return;
    if (isLooping) {
        time_ = std::fmod(time_, length);
    } else {
        time_ = length;  // the last frame stays on screen
        playing_ = false;
    }
    if (loopPointReached) loopPointReached(*this);
}

}  // namespace engine
