// The interface between the engine and a back end (headless for tests, SDL2 for a window).
#pragma once

#include <string>

#include "engine/input/Input.h"
#include "engine/render/VideoDevice.h"

namespace engine {

class World;
class TextMetrics;
class AudioDevice;

class Backend : public VideoDevice {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // Seconds on the back end's clock (manual in the headless back end).
    virtual double Now() = 0;
    // Feeds this frame's raw input events into `input`.
    virtual void PumpInput(InputState& input) = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Measures text for TextMesh bounds and UI layout; never null.
    virtual TextMetrics& Metrics() = 0;
    // The audio device behind AudioSource; never null.
    virtual AudioDevice& Audio() = 0;
};

}  // namespace engine
