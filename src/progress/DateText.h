// Dates as the daily gift stores them in the preferences: always in the invariant culture
// (month/day/year with a four-digit year, 24-hour time), whatever the machine's locale, so
// a stored date is read back the same way on every device and after a locale change.
//   short date:   "MM/dd/yyyy"           e.g. "12/24/2026"
//   general date: "MM/dd/yyyy HH:mm:ss"  e.g. "12/24/2026 00:00:00"
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Calendar.h"

namespace harfriz {

struct StoredDateTime {
    engine::Date date;
    int secondsOfDay = 0;
};

std::string ShortDateText(const engine::Date& d);
// The date at midnight in the general format.
std::string GeneralDateText(const engine::Date& d);

// Reads either form back ("M/d/yyyy", optionally followed by " H:mm" or " H:mm:ss"; one- or
// two-digit month, day and hour). nullopt for anything else, so a caller can treat an
// unreadable value as absent.
std::optional<StoredDateTime> ParseDateText(std::string_view text);

// Whole days from `from` to `to`, truncated toward zero like a time span's days part
// (so 23 hours are 0 days and minus 23 hours are 0 days too).
long WholeDaysBetween(const StoredDateTime& from, const StoredDateTime& to);

}  // namespace harfriz
