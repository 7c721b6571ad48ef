/*
 * Converts between calendar dates, day counts and ISO text, and reads the local clock. Date
 * arithmetic goes through a single day number, so AddDays crosses months and leap years without
 * special cases. Calendar::Now takes the time from the system and swaps in the date set as today,
 * if there is one.
 */
#include "engine/platform/Calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to y-m-d (H. Hinnant's days_from_civil).
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last and keeps it from shifting other
    // months. 1970-01-01 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

Date CivilFromDays(long z) {
    z += 719468;
    // Division truncates toward zero, so negative values are shifted first to round down: -1
    // belongs to era -1, not 0.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, gives 145999
    // / 365 = 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Date{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Comes to 719162, which makes the ordinal of 0001-01-01 exactly 0.
const long kOrdinalOfEpoch = -DaysFromCivil(1, 1, 1);  // 1970-01-01 counted from 0001-01-01

}  // namespace

bool Date::IsValid(int y, int m, int d) {
    // The month is checked before DaysInMonth uses it as an array index.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

long Date::Ordinal() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kOrdinalOfEpoch;
}

Date Date::FromOrdinal(long ordinal) {
    return CivilFromDays(ordinal - kOrdinalOfEpoch);
}

std::optional<Date> Date::ParseIso(std::string_view t) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return std::nullopt;
    auto num = [&](size_t from, size_t len, int& out) {
        out = 0;
        for (size_t i = from; i < from + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    Date d;
    if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day)) return std::nullopt;
    // Digits alone are not enough: "2023-02-29" gets this far and is rejected here.
    if (!IsValid(d.year, d.month, d.day)) return std::nullopt;
    return d;
}

std::string Date::ToIso() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

LocalDateTime Calendar::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    LocalDateTime out;
    out.date = Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.millisecond = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    if (today_) out.date = *today_;
    return out;
}

}  // namespace engine
