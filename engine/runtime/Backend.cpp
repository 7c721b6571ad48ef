#include "engine/runtime/Backend.h"

#include <chrono>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/VideoDevice.h"

namespace engine {

namespace {

class BlankScreen : public VideoDevice {
  public:
    void Draw(World&) override {}
    int ScreenWidth() const override { return 1080; }
    int ScreenHeight() const override { return 1920; }
};

class NoInput : public InputDevice {
  public:
    void PumpInput(InputState&) override {}
};

class PlainSystem : public SystemServices {
  public:
    double Now() override {
        using namespace std::chrono;
        // Seconds since this object was built, so only the difference between two readings is
        // meaningful to the frame loop.
        return duration<double>(steady_clock::now() - start_).count();
    }
    void OpenURL(const std::string& url) override { Log::Warning("no browser to open " + url); }
    void SetClipboardText(const std::string&) override { Log::Warning("no clipboard to copy to"); }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

struct Backend::StandIns {
    BlankScreen video;
    NoInput input;
    ApproximateTextMetrics metrics;
    NullAudioDevice audio;
    PlainSystem system;
};

// Constructor and destructor are defined here, where StandIns is a complete type, because
// unique_ptr needs that to delete it.
Backend::Backend() = default;
Backend::~Backend() = default;

Backend::StandIns& Backend::standIns() {
    if (!standIns_) standIns_ = std::make_unique<StandIns>();
    return *standIns_;
}

VideoDevice& Backend::Video() {
    return standIns().video;
}
InputDevice& Backend::InputEvents() {
    return standIns().input;
}
TextMetrics& Backend::Metrics() {
    return standIns().metrics;
}
AudioDevice& Backend::Audio() {
    return standIns().audio;
}
SystemServices& Backend::System() {
    return standIns().system;
}

}  // namespace engine
