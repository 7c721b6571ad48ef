// The start scene's logo: the sequence ends with End(), which loads "Menu" at once (no
// loading screen, no fade).
#pragma once

#include "engine/core/Object.h"

namespace harfriz {

class Logo : public engine::Behaviour {
  public:
    // Seconds the logo stays before End() (the scene's logo sequence).
    float seconds = 1.5f;

    void Start() override;
    void End();
};

}  // namespace harfriz
