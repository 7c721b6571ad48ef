/*
 * Reads and writes date-times as plain wall-clock readings and derives calendar parts from them.
 * Parsing walks the text with small helpers that share one position and stop at the first
 * mismatch, then checks the ranges and builds the time point. The DateTime type is a system-clock
 * time, but the value in it is the reading as shown on a clock, so comparing two of them makes
 * sense only when both come from the same zone.
 */
#include "store/ServerClock.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Context.h"
#include "engine/platform/Calendar.h"

namespace harfriz {
namespace {

using namespace std::chrono;

// Reads exactly `n` digits at `pos`.
bool Digits(std::string_view s, size_t& pos, size_t n, int& out) {
    if (pos + n > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += n;
    out = v;
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// "Z", "+HH", "+HHMM", "+HH:MM" (or "-"), accepted and not applied.
bool Offset(std::string_view s, size_t& pos) {
    if (pos == s.size()) return true;
    if (s[pos] == 'Z' || s[pos] == 'z') return ++pos == s.size();
    if (s[pos] != '+' && s[pos] != '-') return false;
    ++pos;
    int hh = 0, mm = 0;
    if (!Digits(s, pos, 2, hh) || hh > 23) return false;
    if (pos < s.size() && s[pos] == ':') ++pos;
    if (pos < s.size() && !Digits(s, pos, 2, mm)) return false;
    return mm <= 59 && pos == s.size();
}

}  // namespace

// Checks the shape of the text first and the field values afterwards, so "2025-02-30T12:00:00"
// passes the scan and is turned down by the calendar check.
std::optional<DateTime> ParseDateTime(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!Digits(text, pos, 4, y) || !Expect(text, pos, '-') || !Digits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !Digits(text, pos, 2, d))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
    ++pos;
    if (!Digits(text, pos, 2, h) || !Expect(text, pos, ':') || !Digits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !Digits(text, pos, 2, sec))
        return std::nullopt;
    long micros = 0;
    if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
        ++pos;
        size_t start = pos;
        // The first fraction digit is worth 100000 microseconds, so ".5" gives 500000. After six
        // digits the scale reaches 0 and further ones are consumed without effect: ".1234567" is
        // cut to 123456, not rounded.
        long scale = 100000;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            micros += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }
    if (!Offset(text, pos)) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The date must be known to be valid before it is converted to days. Second 60 is refused, so
    // a leap second does not parse.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    return DateTime{sys_days{ymd}} + hours{h} + minutes{mi} + seconds{sec} + microseconds{micros};
}

std::string FormatDateTime(DateTime t) {
    // Flooring, unlike a plain cast, rounds towards the past, so the time of day is never
    // negative, even before 1970. Half a second before 1970 gives 31 December 1969, 23:59:59.
    auto day = floor<days>(t);
    year_month_day ymd{day};
    hh_mm_ss hms{floor<seconds>(t - day)};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    return buf;
}

// Takes the fields from the engine's calendar when a context is current, to the millisecond, and
// otherwise from the system clock in the device's zone, to the microsecond.
DateTime LocalNow() {
    // The engine's calendar, so that a day set for a run (--today) holds here too.
    if (auto* context = engine::Context::Current()) {
        engine::LocalDateTime now = context->State<engine::Calendar>().Now();
        year_month_day ymd{year{now.date.year}, month{static_cast<unsigned>(now.date.month)},
                           day{static_cast<unsigned>(now.date.day)}};
        return DateTime{sys_days{ymd}} + hours{now.hour} + minutes{now.minute} + seconds{now.second} +
               milliseconds{now.millisecond};
    }
    auto now = system_clock::now();
    std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    // The broken-down local time stops at whole seconds, so the part below a second is taken from
    // the original reading.
    auto sub = duration_cast<microseconds>(now - system_clock::from_time_t(tt));
    // The C library counts years from 1900 and months from 0.
    year_month_day ymd{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                       day{static_cast<unsigned>(local.tm_mday)}};
    return DateTime{sys_days{ymd}} + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} +
           sub;
}

// Rounds to the nearest microsecond, so a decimal such as 0.1, which a double cannot hold exactly,
// still adds 100000. A negative count moves back.
DateTime AddSeconds(DateTime t, double s) {
    return t + microseconds{static_cast<long long>(std::llround(s * 1e6))};
}

CalendarDay CalendarOf(DateTime t) {
    auto d = floor<days>(t);
    year_month_day ymd{d};
    auto jan1 = sys_days{ymd.year() / January / 1};
    // The distance from 1 January starts at 0, hence the added 1: 10 February 2025 is 40 days
    // after it and so day 41. Leap years need no special case, because both ends are real day
    // counts.
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>((d - jan1).count()) + 1};
}

// The parts are not range-checked here, so callers pass a date that exists.
CalendarDay CalendarOf(int y, int m, int d) {
    return CalendarOf(
        DateTime{sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}});
}

}  // namespace harfriz
