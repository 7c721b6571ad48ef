// The board's side of a new extra word. The letters flying to the extra-words button and
// the button's bump come with the extra-words window; the word itself is already recorded
// by the window when this runs, so nothing is lost meanwhile.
#include "board/WordMaker.h"

namespace harfriz {

void WordMaker::MakeAndAnimateExtraWord(const CellList&) {}

}  // namespace harfriz
