/*
 * Converts board text between UTF-8 and UTF-16 and offers small checks and clean-ups on it. The
 * converters replace malformed input instead of failing, so callers get valid text back.
 */
#include "progress/BoardText.h"

#include <utf8.h>

#include <cstdio>

namespace harfriz::boardtext {

std::u16string ToU16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    // The checked utf8 conversions throw on malformed input, so bad bytes are replaced first.
    if (utf8::find_invalid(utf8.begin(), utf8.end()) == utf8.end()) {
        utf8::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(out));
    } else {
        std::string fixed = utf8::replace_invalid(std::string(utf8));
        utf8::utf8to16(fixed.begin(), fixed.end(), std::back_inserter(out));
    }
    return out;
}

std::string ToU8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char16_t u = utf16[i];
        char32_t cp = u;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] < 0xE000) {
            // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            // utf8::append throws on a surrogate code point, so an unpaired half must be replaced
            // before it gets there.
            cp = 0xFFFD;
        }
        utf8::append(cp, std::back_inserter(out));
    }
    return out;
}

std::string UnitToU8(char16_t unit) {
    return ToU8(std::u16string_view(&unit, 1));
}

// Working by bytes cannot split a character, since every byte of a multi-byte UTF-8 sequence is
// 0x80 or above.
std::string RemoveSpaces(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string_view Trim(std::string_view s) {
    auto ws = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    size_t b = 0, e = s.size();
    while (b < e && ws(s[b])) ++b;
    while (e > b && ws(s[e - 1])) --e;
    return s.substr(b, e - b);
}

const char* HiddenKind(char16_t u) {
    // Tab and the line breaks are white space, though they are C0 codes too.
    if ((u >= 0x09 && u <= 0x0D) || u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) ||
        u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000)
        return "white space other than the ordinary space";
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return "a control character";
    if (u == 0xAD || u == 0x061C || u == 0x180E || (u >= 0x200B && u <= 0x200F) ||
        (u >= 0x202A && u <= 0x202E) || (u >= 0x2060 && u <= 0x2069) || u == 0xFEFF)
        return "a zero-width or direction mark";
    return nullptr;
}

std::string CodePoint(char16_t unit) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(unit));
    return buf;
}

// Counts from lead bytes without converting: a one-byte, a two-byte and a four-byte character give
// 1 + 1 + 2 = 4. The count matches ToU16 for valid UTF-8.
size_t Length16(std::string_view utf8) {
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        n += (c >= 0xF0) ? 2 : 1;          // a 4-byte sequence is a surrogate pair
    }
    return n;
}

}  // namespace harfriz::boardtext
