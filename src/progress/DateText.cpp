/*
 * Writes dates in one fixed text form and reads them back by hand, with no locale involved. The
 * parser moves a single position through the text with Number and Expect, and accepts the text
 * only when every character has been used.
 */
#include "progress/DateText.h"

#include <cstdio>

namespace harfriz {

std::string ShortDateText(const engine::Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
    return buf;
}

std::string GeneralDateText(const engine::Date& d) {
    return ShortDateText(d) + " 00:00:00";
}

namespace {

// Reads 1..maxDigits digits at `pos`; advances `pos`.
bool Number(std::string_view t, size_t& pos, size_t minDigits, size_t maxDigits, int& out) {
    size_t start = pos;
    out = 0;
    // Stops at maxDigits and leaves further digits in place, so a month of "123" fails at the
    // slash that must follow.
    while (pos < t.size() && pos - start < maxDigits && t[pos] >= '0' && t[pos] <= '9')
        out = out * 10 + (t[pos++] - '0');
    return pos - start >= minDigits;
}

bool Expect(std::string_view t, size_t& pos, char c) {
    if (pos >= t.size() || t[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<StoredDateTime> ParseDateText(std::string_view t) {
    size_t pos = 0;
    int month = 0, day = 0, year = 0;
    if (!Number(t, pos, 1, 2, month) || !Expect(t, pos, '/') || !Number(t, pos, 1, 2, day) ||
        !Expect(t, pos, '/') || !Number(t, pos, 4, 4, year))
        return std::nullopt;
    // The digit counts alone would let 13/45/2026 through, so the calendar check comes before a
    // date is built.
    if (!engine::Date::IsValid(year, month, day)) return std::nullopt;
    StoredDateTime out{engine::Date{year, month, day}, 0};
    if (pos == t.size()) return out;
    int hour = 0, minute = 0, second = 0;
    if (!Expect(t, pos, ' ') || !Number(t, pos, 1, 2, hour) || !Expect(t, pos, ':') ||
        !Number(t, pos, 2, 2, minute))
        return std::nullopt;
    // Seconds may be missing, but once text follows the minutes it has to be a colon and two
    // digits.
    if (pos < t.size() && (!Expect(t, pos, ':') || !Number(t, pos, 2, 2, second))) return std::nullopt;
    if (pos != t.size() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    out.secondsOfDay = hour * 3600 + minute * 60 + second;
    return out;
}

long WholeDaysBetween(const StoredDateTime& from, const StoredDateTime& to) {
    const long seconds =
        (to.date.Ordinal() - from.date.Ordinal()) * 86400L + (to.secondsOfDay - from.secondsOfDay);
    return seconds / 86400L;  // C++ division truncates toward zero
}

}  // namespace harfriz
