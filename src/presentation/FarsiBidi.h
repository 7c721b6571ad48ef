// The Unicode Bidirectional Algorithm for the Persian shaper, through GNU FriBidi. This is
// the only file of the game that uses FriBidi (a web build needs the library built for it).
#pragma once

#include <string>

namespace harfriz::bidi {

// True when the line holds a right-to-left letter; such a line is a right-to-left
// paragraph, any other line a left-to-right one (an English text stays as written).
bool RightToLeftLine(const std::u32string& logical);

// Stands in `shown` for a code point that a ligature swallowed (beyond Unicode's range).
inline constexpr char32_t kSwallowed = 0x110000;

// Puts `shown` (one entry per code point of `logical`, already shaped, or kSwallowed) into visual order, left
// to right, by the levels of `logical`: neutrals take the direction around them, runs of digits and Latin
// words keep their order, marks stay after their letter, and brackets and guillemets at right-to-left levels
// are mirrored. The swallowed entries are dropped.
std::u32string VisualOrder(const std::u32string& logical, const std::u32string& shown);

}  // namespace harfriz::bidi
