// The editing checks of a whole data file, beyond what the game needs to play it: warnings
// a level maker fixes before shipping (the test suite holds the shipped file to none).
//
// - a chunk title that is one of its own words, or contains one (it gives the answer away);
// - two chunks anywhere in the file that share more than half of the smaller one's words
//   (a recycled chunk);
// - a word used in more than kMaxChunksPerWord chunks of the file;
// - a level easier than the level before it in its chapter by more than kDipMargin of that
//   level's difficulty, and a chapter easier on average than the chapter before it.
#pragma once

#include <vector>

#include "progress/SessionData.h"

namespace harfriz::levels {

constexpr int kMaxChunksPerWord = 3;
// A level may be this share easier than the one before it (a breather) without a warning.
constexpr double kDipMargin = 0.05;

// Warnings, in file order of the first chunk or level they name.
std::vector<SessionData::Issue> EditingIssues(const SessionData& data);

// True when `title` gives `word` away: the word is the title, one of its words, or (for a
// word of three letters or more) any part of it, such as درخت in درختان. The title's ZWNJ
// counts as a space.
bool TitleGivesAway(const std::string& title, const std::string& word);

}  // namespace harfriz::levels
