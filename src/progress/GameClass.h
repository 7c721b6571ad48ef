// The level the menus chose: two process-wide, 0-based numbers. The game scene copies them
// when it loads a level.
#pragma once

namespace harfriz {

class GameClass {
  public:
    GameClass() = delete;
    static inline int currentChapter = 0;
    static inline int currentLevel = 0;
};

}  // namespace harfriz
