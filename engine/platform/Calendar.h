// The platform's calendar: today's local date and the wall-clock time of day. Reached through
// the engine object (Engine::calendar()), so a test or a player (`--today YYYY-MM-DD`) can
// set "today" and walk through days without touching the system clock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A day of the proleptic Gregorian calendar, year 1..9999.
struct Date {
    int year = 1;
    int month = 1;
    int day = 1;

    auto operator<=>(const Date&) const = default;

    // Days since 0001-01-01 (that day is 0).
    long Ordinal() const;
    static Date FromOrdinal(long ordinal);
    Date AddDays(long days) const { return FromOrdinal(Ordinal() + days); }

    // "YYYY-MM-DD"; nullopt for anything else or a day that does not exist.
    static std::optional<Date> ParseIso(std::string_view text);
    std::string ToIso() const;
    static bool IsValid(int year, int month, int day);
};

// A local moment: the date and the time of day.
struct LocalDateTime {
    Date date;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

class Calendar {
  public:
    // The local date and time now. With a "today" set, the date is that day and the time of
    // day is the real one.
    LocalDateTime Now() const;
    Date Today() const { return Now().date; }
    // nullopt goes back to the system clock.
    void SetToday(std::optional<Date> day) { today_ = day; }
    const std::optional<Date>& todayOverride() const { return today_; }

  private:
    std::optional<Date> today_;
};

}  // namespace engine
