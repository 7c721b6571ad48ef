// What the engine needs from a screen: drawing the world, its size and density, and whether
// the user closed the window. The headless back end has a screen of a chosen size that draws
// nothing.
#pragma once

namespace engine {

class World;

class VideoDevice {
  public:
    virtual ~VideoDevice() = default;
    virtual void Draw(World& world) = 0;
    // Screen size in pixels and its density.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual float ScreenDpi() const { return 160; }
    // True once the user closed the window.
    virtual bool CloseRequested() const { return false; }
};

}  // namespace engine
