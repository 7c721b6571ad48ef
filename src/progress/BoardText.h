// Text helpers of the board. Words are UTF-8 strings; where the board counts, indexes or
// reverses characters it works in UTF-16 units, converting at the edges.
#pragma once

#include <string>
#include <string_view>

namespace harfriz::boardtext {

// Invalid UTF-8 comes back with U+FFFD in place of the bad bytes.
std::u16string ToU16(std::string_view utf8);
std::string ToU8(std::u16string_view utf16);
// One UTF-16 unit as a UTF-8 string (a lone surrogate becomes U+FFFD).
std::string UnitToU8(char16_t unit);
// Without any U+0020.
std::string RemoveSpaces(std::string_view s);
// Leading and trailing white space removed (ASCII white space, which covers what level data
// and selections carry).
std::string_view Trim(std::string_view s);
// What a board cannot show of a UTF-16 unit, in words: "a control character" (NUL and the
// other C0/C1 codes), "white space other than the ordinary space" (no-break, tab, line
// breaks, the wide spaces), "a zero-width or direction mark" (ZWNJ, ZWJ, the bidi marks,
// the byte-order mark, the soft hyphen); null for a character a cell can hold.
const char* HiddenKind(char16_t unit);
// "U+200C".
std::string CodePoint(char16_t unit);
// Number of UTF-16 units of the text.
size_t Length16(std::string_view utf8);

}  // namespace harfriz::boardtext
