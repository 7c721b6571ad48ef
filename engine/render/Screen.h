// The running engine's screen, read from its video device.
#pragma once

namespace engine {

class Screen {
  public:
    // 0 when no engine runs.
    static int width();
    static int height();
    static float dpi();
};

}  // namespace engine
