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

// The first level, in order, of an open chapter whose stars are below its number of
// chunks: somewhere to earn stars when the next chapter is still locked. {0, 0} when none.
LevelRef FirstLevelMissingStars(const SessionData& data);

}  // namespace harfriz
