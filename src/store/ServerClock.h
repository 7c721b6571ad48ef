// Date-times as the backend writes them and as the leaderboard periods read them: a wall-clock
// reading without a time zone (the server's "now" is used as written, never converted).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace harfriz {

using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

// ISO 8601 date and time: "2025-02-10T12:00:00", or a space instead of the "T", with an
// optional fraction of a second (".5", ".123456") and an optional offset ("Z", "+03:30",
// "+0330", "-05"), which is accepted and ignored. Surrounding white space is allowed.
// Anything else, or a field out of range (month 13, 30 February, hour 24), gives nothing.
std::optional<DateTime> ParseDateTime(std::string_view text);

// "2025-02-10T12:00:00" (whole seconds).
std::string FormatDateTime(DateTime t);

// The device's local clock as a wall-clock reading.
DateTime LocalNow();

DateTime AddSeconds(DateTime t, double seconds);

// The calendar parts the period names use.
struct CalendarDay {
    int year = 1970;
    int month = 1;      // 1-12
    int dayOfYear = 1;  // 1 on 1 January
};
CalendarDay CalendarOf(DateTime t);
// The day of a calendar date (tests and tools).
CalendarDay CalendarOf(int year, int month, int day);

}  // namespace harfriz
