// The level the menus chose: two process-wide, 0-based numbers. The game scene copies them
// when it loads a level.
#pragma once

#include "engine/core/PerEngine.h"

namespace harfriz {

class GameClass {
  public:
    GameClass() = delete;
    static inline engine::PerEngine<int> currentChapter{"GameClass.currentChapter", 0};
    static inline engine::PerEngine<int> currentLevel{"GameClass.currentLevel", 0};
};

}  // namespace harfriz
