// Plays a video clip. The clock runs on unscaled time while playing, wraps at the clip's
// length when looping and stops at the end otherwise. The window back end draws the
// current frame behind everything its target camera draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

class Camera;

class VideoPlayer : public Behaviour {
  public:
    VideoPlayer();
    ~VideoPlayer() override;
    // Every video player alive, in creation order.
    static const std::vector<VideoPlayer*>& all();

    std::string clip;  // video asset path relative to assets/
    bool isLooping = false;
    // Start playing when enabled (at the next animation step).
    bool playOnAwake = false;
    // Seconds; 0 = not known (the clock then never wraps nor ends). Set by whoever knows the
    // clip (the back end that decodes it, or a scene that knows its clips).
    double length = 0;
    // The camera behind whose drawing the video shows; empty = the main camera.
    Ref<Camera> targetCamera;
    float targetCameraAlpha = 1;
    // Called when the clip reaches its end (every wrap when looping).
    std::function<void(VideoPlayer&)> loopPointReached;

    void Play();
    void Pause();
    // Stops and rewinds.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void SetTime(double t);

    void OnEnable() override;
    void AnimationStep() override;

  private:
    bool playing_ = false;
    bool paused_ = false;
    bool autoPlayPending_ = false;
    double time_ = 0;
};

}  // namespace engine
