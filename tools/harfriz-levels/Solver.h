// Plays levels with the game's own bot (AutoPlayer) in a headless engine, one fresh engine
// and save store per level and seed, the way a new player meets the level: the real board,
// answer list, clock and end page, dragging the words the answer list marks as possible.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "progress/SessionData.h"

namespace harfriz::levels {

struct SeedRun {
    unsigned seed = 0;
    bool won = false;       // the last chunk was finished before the clock ran out
    int stars = 0;          // chunks finished in time
    int maxStars = 0;       // the level's chunks
    int moves = 0;          // drags released on the board
    float seconds = 0;      // level time used
    int tallestColumn = 0;  // the highest column any board of the level had, in cells
    int answerLines = 0;    // the most lines the answer list took for a chunk

    bool allStars() const { return won && stars == maxStars; }
};

struct LevelReport {
    int chapter = 0, level = 0;  // 0-based
    float levelTime = 0;
    std::vector<SeedRun> runs;

    bool allStars() const;
    // One line for the level: seeds won, stars, moves, time against the clock, and the
    // seeds that failed.
    std::string Line(const SessionData& data) const;
};

// Seconds of game time per frame the bot plays at.
constexpr float kSolveFrameSeconds = 1.0f / 30;

SeedRun PlayOnce(std::shared_ptr<SessionData> data, int chapter, int level, unsigned seed);
// Seeds 1..seeds.
LevelReport SolveLevel(std::shared_ptr<SessionData> data, int chapter, int level, int seeds);

}  // namespace harfriz::levels
