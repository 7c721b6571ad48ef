// Which highlighted word a finger can really trace. The line lists group cells by row or
// column value, so a row can run across an empty column (two columns of height 2 around
// one of height 1); a word matched across that gap is marked possible but no drag reads it.
// The demonstration hand and the bot both pick their word here.
#pragma once

#include <vector>

namespace harfriz {

class WordCell;
class WordMaker;

// True when the cells stand in one row or one column, each one step on from the one before
// (in either direction), and none of them has left the board.
bool IsStraightRun(const std::vector<WordCell*>& cells);

// The cells of the first possible, not yet found word of the answer list whose cells form a
// straight run, first letter first; empty when there is none.
std::vector<WordCell*> FirstTraceableWordCells(const WordMaker& maker);

}  // namespace harfriz
