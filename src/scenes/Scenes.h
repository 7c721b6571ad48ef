// The game's scenes, assembled in code. RegisterScenes() registers every scene under its
// name, in build order (the start scene first).
#pragma once

#include <string>

namespace harfriz {

class SessionData;

// Build order: "Start" (the logo), then "Menu", "Game" and "LevelLoader" as they exist.
void RegisterScenes();

// The name of the first scene the game shows.
inline const std::string kStartScene = "Start";

struct StartOptions {
    int chapter = -1;  // 0-based; -1: start from the logo as a player would
    int level = -1;
    int autoplayLevels = -1;  // > 0: play that many levels by themselves, then quit
};

// Empty when `chapter` and `level` (0-based) name a level of `data`; otherwise what is
// wrong, with the numbers counted from 1 and how many chapters or levels there are.
std::string CheckLevelChoice(const SessionData& data, int chapter, int level);

// Opens the first scene for these options. A chosen level opens "Game" directly. False (after logging why)
// when they cannot be met.
bool StartGame(const StartOptions& options);

}  // namespace harfriz
