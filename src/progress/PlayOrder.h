// Where a player stands in the game: the next level to play from the stored progress.
#pragma once

#include "progress/SessionData.h"

namespace harfriz {

struct LevelRef {
    int chapter = 0;
    int level = 0;
    bool operator==(const LevelRef&) const = default;
};

// The first level, in chapter and level order, that has never been finished (its done
// flag was never written; level 0 included, although it counts as done for the lock
// rules). When every level has been finished: the first level again.
LevelRef NextLevelToPlay(const SessionData& data);

// Where "play" takes the player: the next level to play, or, when its chapter still needs
// stars, the first level with stars left to earn. The home page's play button, the chapter
// list's outline and the autoplayer agree on it.
LevelRef LevelToContinue(const SessionData& data);

// The level's number as the player reads it: levels counted from 1 across the chapters in
// order (chapter 2's first level is 6 when chapter 1 has five levels). Numbers past the
// data count on from its end, so a caller's bad index still gets a number.
int LevelNumber(const SessionData& data, int chapter, int level);

// The first level, in order, of an open chapter whose stars are below its number of
// chunks: somewhere to earn stars when the next chapter is still locked. {0, 0} when none.
LevelRef FirstLevelMissingStars(const SessionData& data);

}  // namespace harfriz
