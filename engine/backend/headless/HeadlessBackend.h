// The test back end: a manual clock, scripted input, a null audio device and
// deterministic text metrics. Nothing is drawn; OpenURL and the clipboard are recorded.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/VideoDevice.h"
#include "engine/runtime/Backend.h"

namespace engine {

// One object plays the back end and its video, input and system services, so those accessors
// return *this and share its state. Audio and text metrics are separate objects it owns, which can
// be swapped.
class HeadlessBackend : public Backend, public VideoDevice, public InputDevice, public SystemServices {
  public:
    HeadlessBackend(int width = 1080, int height = 1920);

    const char* Name() const override { return "headless"; }
    VideoDevice& Video() override { return *this; }
    InputDevice& InputEvents() override { return *this; }
    SystemServices& System() override { return *this; }

    // Starts at 0 and moves only through AdvanceClock, so a run's timing does not depend on the
    // machine's speed.
    double Now() override { return clock_; }
    void PumpInput(InputState& input) override;
    void Draw(World&) override { ++framesDrawn_; }
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void OpenURL(const std::string& url) override { openedUrls_.push_back(url); }
    void SetClipboardText(const std::string& text) override { clipboard_ = text; }
    TextMetrics& Metrics() override { return *metrics_; }
    AudioDevice& Audio() override { return *audio_; }

    // ---- scripting ----
    void AdvanceClock(double seconds) { clock_ += seconds; }
    // The size getters report the new values from their next call; nothing is notified here.
    void SetScreenSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    // Events queued here are delivered at the start of the next frame, in order.
    void QueueEvent(std::function<void(InputState&)> ev) { events_.push_back(std::move(ev)); }
    // The previous device is destroyed here, so a reference obtained earlier from Audio() dangles.
    // Pass a non-null device, since Audio() dereferences the pointer unchecked; SetTextMetrics
    // follows the same rules.
    void SetAudioDevice(std::unique_ptr<AudioDevice> d) { audio_ = std::move(d); }
    void SetTextMetrics(std::unique_ptr<TextMetrics> m) { metrics_ = std::move(m); }

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::string& clipboard() const { return clipboard_; }
    long framesDrawn() const { return framesDrawn_; }

  private:
    int width_, height_;
    double clock_ = 0;
    long framesDrawn_ = 0;
    std::deque<std::function<void(InputState&)>> events_;
    std::vector<std::string> openedUrls_;
    std::string clipboard_;
    std::unique_ptr<TextMetrics> metrics_;
    std::unique_ptr<AudioDevice> audio_;
};

}  // namespace engine
