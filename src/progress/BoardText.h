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
// Number of UTF-16 units of the text.
size_t Length16(std::string_view utf8);

}  // namespace harfriz::boardtext
