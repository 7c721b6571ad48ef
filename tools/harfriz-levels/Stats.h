// Figures a level designer reads to see the curve of a data file: per level its chunks,
// words, letters, longest word, clock and a difficulty figure; per chapter the stars it
// offers and the star total that opens it.
//
// Difficulty = (letters per minute the clock asks for) × (letters on a chunk's board, on
// average) / 10. The first factor is the pressure of the clock, the second how big and
// scrambled the boards are: longer words and more words per chunk both raise it. The first
// level of the game is about 2, the last shipped chapter about 26.
#pragma once

#include <string>

#include "progress/SessionData.h"

namespace harfriz::levels {

struct LevelFigures {
    int chunks = 0, words = 0, letters = 0, longest = 0;  // letters and lengths without spaces
    int time = 0;                                         // seconds
    double lettersPerMinute = 0, lettersPerChunk = 0, difficulty = 0;
};

LevelFigures Figures(const SessionData::LevelData& level);

// The table for the whole file, one line per level under a line per chapter.
std::string StatsText(const SessionData& data);

// The difficulty curve as a bar chart, one row per level ("3.2" = chapter 3, level 2) with
// bars scaled to the hardest level in `width` columns; a row easier than the level before it
// by more than the allowed dip, or a chapter easier on average than the one before, is marked.
std::string CurveChart(const SessionData& data, int width = 48);

}  // namespace harfriz::levels
