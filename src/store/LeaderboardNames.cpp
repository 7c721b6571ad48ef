/*
 * Turns a board type, a tag and a calendar day into a leaderboard's name, and a name into a
 * number. PeriodPart picks the period function for the type, LeaderboardTagMaker puts its text
 * after the tag, and LeaderboardHash works on a finished name. Nothing is stored, so equal inputs
 * give equal results.
 */
#include "store/LeaderboardNames.h"

#include <utf8.h>

#include <stdexcept>

namespace harfriz {
namespace {

std::string YearAnd(const CalendarDay& day, int n) {
    return std::to_string(day.year) + "_" + std::to_string(n);
}

}  // namespace

std::string WeekId(const CalendarDay& day) {
    // Whole-number division: day 38 gives 38 / 7 = 5, so "2025_5" in 2025.
    return YearAnd(day, day.dayOfYear / 7);
}
std::string PrevWeekId(const CalendarDay& day) {
    return YearAnd(day, day.dayOfYear / 7 - 1);
}
std::string TenDayId(const CalendarDay& day) {
    return YearAnd(day, day.dayOfYear / 10);
}
std::string PrevTenDayId(const CalendarDay& day) {
    return YearAnd(day, day.dayOfYear / 10 - 1);
}
std::string MonthId(const CalendarDay& day) {
    return YearAnd(day, day.month);
}
std::string PrevMonthId(const CalendarDay& day) {
    return YearAnd(day, day.month - 1);
}

std::string PeriodPart(LeaderboardType type, const CalendarDay& day) {
    switch (type) {
        case LeaderboardType::all:
            return "0";
        case LeaderboardType::week:
            return WeekId(day);
        case LeaderboardType::prevWeek:
            return PrevWeekId(day);
        case LeaderboardType::month:
            return MonthId(day);
        case LeaderboardType::prevMount:
            return PrevMonthId(day);
        case LeaderboardType::league_10Day:
            return TenDayId(day);
        case LeaderboardType::prevLeague_10Day:
            return PrevTenDayId(day);
    }
    return "";
}

// The type name in front keeps boards apart whose period texts are equal: "2025_5" can be a week,
// a ten-day block or a month.
std::string LeaderboardTagMaker(const std::string& tag, LeaderboardType type, const CalendarDay& day) {
    return LeaderboardTypeName(type) + "_" + tag + "_" + PeriodPart(type, day);
}

int32_t LeaderboardHash(const std::string& name) {
    // Checked before the conversion so that bad text gives the std::invalid_argument that
    // IEGetLeaderboardId catches.
    if (utf8::find_invalid(name.begin(), name.end()) != name.end())
        throw std::invalid_argument("a board name must be UTF-8");
    std::u16string units = utf8::utf8to16(name);
    uint32_t h1 = 5381, h2 = 5381;
    for (size_t i = 0; i < units.size(); i += 2) {
        // For "ab", h1 becomes 177573 XOR 97 = 177604 and h2 becomes 177573 XOR 98 = 177607. With
        // an odd number of units the last one goes to h1 alone. Unsigned arithmetic makes the
        // overflow wrap.
        h1 = (h1 * 33u) ^ units[i];
        if (i + 1 >= units.size()) break;
        h2 = (h2 * 33u) ^ units[i + 1];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace harfriz
