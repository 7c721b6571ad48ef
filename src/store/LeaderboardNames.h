// Board names: the member name of the type, the caller's tag and the period, e.g.
// "week_main_2025_5"; the period texts of the server clock's calendar day; and the 32-bit
// board id that stands for a name.
#pragma once

#include <cstdint>
#include <string>

#include "store/OrvexTypes.h"
#include "store/ServerClock.h"

namespace harfriz {

// Y is the year, D the day of the year, M the month; "/" divides whole numbers. The previous
// period keeps the year: "Y_-1" in the first week, "Y_0" in January.
std::string WeekId(const CalendarDay& day);        // Y_(D/7)
std::string PrevWeekId(const CalendarDay& day);    // Y_(D/7 - 1)
std::string TenDayId(const CalendarDay& day);      // Y_(D/10)
std::string PrevTenDayId(const CalendarDay& day);  // Y_(D/10 - 1)
std::string MonthId(const CalendarDay& day);       // Y_M
std::string PrevMonthId(const CalendarDay& day);   // Y_(M - 1)

// "0" for all, the period text of the other listed types, empty for any other value.
std::string PeriodPart(LeaderboardType type, const CalendarDay& day);
// type name + "_" + tag + "_" + period part.
std::string LeaderboardTagMaker(const std::string& tag, LeaderboardType type, const CalendarDay& day);

// The board id: over the name's UTF-16 units, two accumulators from 5381 take the even and the
// odd units (h = h * 33 XOR unit), giving h1 + h2 * 1566083941 modulo 2^32, read as signed.
// Throws std::invalid_argument when the name is not UTF-8.
int32_t LeaderboardHash(const std::string& name);

}  // namespace harfriz
