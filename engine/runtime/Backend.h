// A back end: one implementation of each device the engine uses, looked up per service so
// that a back end or a test double implements only what it has. What it does not override
// is a stand-in: a 1080 x 1920 screen that draws nothing, no input, approximate text
// metrics, a silent audio device that keeps time, and a system whose clock is the machine's
// steady clock and which has no browser or clipboard (it logs what it was asked).
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/SystemServices.h"
#include "engine/render/TextMetrics.h"
#include "engine/render/VideoDevice.h"

namespace engine {

class Backend {
  public:
    Backend();
    virtual ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    virtual const char* Name() const = 0;
    // Draws the world; the screen's size and density; whether the user closed the window.
    virtual VideoDevice& Video();
    // Feeds the frame's raw events into the engine's input.
    virtual InputDevice& InputEvents();
    // Measures text for TextMesh bounds and UI layout.
    virtual TextMetrics& Metrics();
    // The audio device behind AudioSource.
    virtual AudioDevice& Audio();
    // The clock, links and the clipboard.
    virtual SystemServices& System();

  private:
    struct StandIns;
    StandIns& standIns();
    std::unique_ptr<StandIns> standIns_;
};

}  // namespace engine
