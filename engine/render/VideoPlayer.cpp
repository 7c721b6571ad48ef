/*
 * Keeps the playback clock of each video player and a registry of the live ones, without decoding
 * or drawing. Enabling a player only arms a pending start, which the next AnimationStep consumes
 * before it advances the clock; Play or Stop called earlier cancels it.
 */
#include "engine/render/VideoPlayer.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {
std::vector<VideoPlayer*>& Registry() {
    static std::vector<VideoPlayer*> r;
    return r;
}
}  // namespace

VideoPlayer::VideoPlayer() {
    Registry().push_back(this);
}
VideoPlayer::~VideoPlayer() {
    std::erase(Registry(), this);
}
const std::vector<VideoPlayer*>& VideoPlayer::all() {
    return Registry();
}

void VideoPlayer::Play() {
    autoPlayPending_ = false;
    playing_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    autoPlayPending_ = false;
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void VideoPlayer::SetTime(double t) {
    if (!(t >= 0)) t = 0;  // also catches NaN
    // With a length of 10, seeking to 23 lands on 3 when looping and on 10 otherwise.
    if (length > 0) t = isLooping ? std::fmod(t, length) : std::min(t, length);
    time_ = t;
}

void VideoPlayer::OnEnable() {
    autoPlayPending_ = true;
}

void VideoPlayer::AnimationStep() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake && !playing_) Play();
    }
    if (!playing_) return;
    time_ += Time::UnscaledDelta();
    if (length <= 0 || time_ < length) return;
    if (isLooping) {
        time_ = std::fmod(time_, length);
    } else {
        time_ = length;  // the last frame stays on screen
        playing_ = false;
    }
    // Called last, once time and flags are settled, so a Stop or SetTime made by the callback
    // stands. A step that spans several loops still calls it once.
    if (loopPointReached) loopPointReached(*this);
}

}  // namespace engine
