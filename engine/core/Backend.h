// The interface between the engine and a back end (headless for tests, SDL2 for a window).
#pragma once

#include <string>

#include "engine/input/Input.h"

namespace engine {

class World;
class TextMetrics;
class AudioDevice;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // Seconds on the back end's clock (manual in the headless back end).
    virtual double Now() = 0;
    // Feeds this frame's raw input events into `input`.
    virtual void PumpInput(InputState& input) = 0;
    // Draws the world (the headless back end draws nothing).
    virtual void Draw(World& world) = 0;
    // Screen size in pixels and its density.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual float ScreenDpi() const { return 160; }
    // True once the user closed the window.
    virtual bool CloseRequested() const { return false; }
    virtual void OpenURL(const std::string& url) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // Measures text for TextMesh bounds and UI layout; never null.
    virtual TextMetrics& Metrics() = 0;
    // The audio device behind AudioSource; never null.
    virtual AudioDevice& Audio() = 0;
};

}  // namespace engine
