/*
 * Pins the rules that depend on the calendar: how dates are stored as text, what a seeded gift
 * draw can give, when the daily gift and the five-day streak open, and which reminders are
 * pending. The tests hand in their dates instead of waiting for a clock. Results are kept in
 * Prefs, the ORVEXAPI settings and the reminder record, so a test can read them back directly or
 * plant a damaged value. For the streak the order counts: Advance settles the day first, and
 * claims are made on top of it.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/backend/headless/Harness.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Prefs.h"
#include "progress/DailyPrize.h"
#include "progress/DateText.h"
#include "progress/LocalNotificationManager.h"
#include "progress/ReminderRecord.h"
#include "progress/Reminders.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;
using engine::Date;
using engine::Prefs;

TEST(DateTextTest, WritesInvariantCultureAndReadsOnlyWhatItCanParse) {
    EXPECT_EQ(ShortDateText({2026, 3, 7}), "03/07/2026");
    EXPECT_EQ(GeneralDateText({2026, 12, 24}), "12/24/2026 00:00:00");
    // Month and day may have one digit, and the time may be missing or lack its seconds. Anything
    // else fails as a whole: a trailing space or an hour of 25 rejects the text, even though its
    // date part is fine.
    struct Case {
        const char* text;
        bool readable;
        Date date;
        int seconds;
    } cases[] = {
        {"03/07/2026", true, {2026, 3, 7}, 0},
        {"3/7/2026", true, {2026, 3, 7}, 0},
        {"12/24/2026 00:00:00", true, {2026, 12, 24}, 0},
        {"2/29/2024 7:05", true, {2024, 2, 29}, 7 * 3600 + 5 * 60},
        {"2/29/2023", false, {}, 0},   // no such day
        {"24.12.2026", false, {}, 0},  // another culture's form
        {"1405/10/03", false, {}, 0},  // a Persian calendar date
        {"12/24/2026 25:00:00", false, {}, 0},
        {"12/24/2026 ", false, {}, 0},
        {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        auto parsed = ParseDateText(c.text);
        // Has to stop the test on a mismatch, since the lines after it read through parsed. Rows
        // that are rightly unreadable are skipped next.
        ASSERT_EQ(parsed.has_value(), c.readable) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->date, c.date) << c.text;
        EXPECT_EQ(parsed->secondsOfDay, c.seconds) << c.text;
    }
    // Days part of a time span: truncated toward zero.
    StoredDateTime monday10{{2026, 1, 5}, 10 * 3600};
    EXPECT_EQ(WholeDaysBetween(monday10, {{2026, 1, 6}, 0}), 0);
    EXPECT_EQ(WholeDaysBetween(monday10, {{2026, 1, 7}, 0}), 1);
    EXPECT_EQ(WholeDaysBetween({{2026, 1, 7}, 0}, {{2026, 1, 5}, 0}), -2);
    // 2024 is a leap year, so 29 February lies between the two dates and the distance is 2 days.
    EXPECT_EQ(WholeDaysBetween({{2024, 2, 28}, 0}, {{2024, 3, 1}, 0}), 2);
}

TEST(DailyGiftDrawTest, EveryMillisecondSeedGivesAValidGiftAndAllKindsOccur) {
    engine::Harness h;
    std::set<GiftKind> kinds;
    // Covers each value a millisecond field can have, so no start time is left untested.
    for (int ms = 0; ms < 1000; ++ms) {
        const DailyGift g = daily::DrawGift(ms, 25, 200);
        kinds.insert(g.kind);
        if (g.kind == GiftKind::Coin) {
            // Coins come in steps of 5. With limits 25 and 200 the largest accepted is 195, so the
            // upper limit itself must not be drawn.
            EXPECT_EQ(g.count % 5, 0) << ms;
            EXPECT_GE(g.count, 25) << ms;
            EXPECT_LE(g.count, 195) << ms;
        } else {
            EXPECT_EQ(g.count, 1) << ms;
        }
        EXPECT_EQ(daily::DrawGift(ms, 25, 200), g) << "the same seed draws the same gift";
    }
    EXPECT_EQ(kinds.size(), 4u);
}

namespace {

class DailyRulesTest : public ::testing::Test {
  protected:
    engine::Harness h;
    // Late December on purpose: an offset of 4 days lands on 1 January 2027, so the walks below
    // also cross a year end.
    Date day0{2026, 12, 28};
    // One letter for each streak day, counted from 1: T is collected or closed, F is open to
    // claim. "TFTTT" means that day 2 can be claimed.
    std::string Flags() {
        std::string s;
        for (int k = 1; k <= 5; ++k) s += DailyStreak::GetDayCollectFlag(k) ? 'T' : 'F';
        return s;
    }
};

}  // namespace

TEST_F(DailyRulesTest, FirstVersionDatesAbsentUnreadableAndStored) {
    EXPECT_FALSE(daily::IsNewDay(day0)) << "install day: absent counts as today";
    EXPECT_FALSE(daily::IsClaimed(day0));
    daily::RecordStart(day0);
    EXPECT_EQ(Prefs::GetString("LastShowDate"), "12/28/2026");
    EXPECT_TRUE(daily::IsNewDay(day0.AddDays(1)));
    // An earlier date counts as new as well, since the rule asks for a different day and not a
    // later one.
    EXPECT_TRUE(daily::IsNewDay(day0.AddDays(-1)));
    daily::RecordClaim(day0);
    EXPECT_TRUE(daily::IsClaimed(day0));
    EXPECT_FALSE(daily::IsClaimed(day0.AddDays(1)));

    // A date written under another locale is taken as absent, not as an error.
    Prefs::SetString("LastShowDate", "28.12.2026");
    Prefs::SetString("LastClaimDate", "garbage");
    // Three days later would be a new day if the text could be read. Taken as absent, it gives the
    // same answer as on install day.
    EXPECT_FALSE(daily::IsNewDay(day0.AddDays(3)));
    EXPECT_FALSE(daily::IsClaimed(day0));
}

TEST_F(DailyRulesTest, StreakWalksResetsOnGapsAndClockSetBack) {
    // Claims are made after a row's checks, so they show in the next row: day 1 opens as "FTTTT",
    // is claimed, and appears as T in "TFTTT".
    struct Step {
        int offset;  // days after day0
        std::vector<int> claim;
        int day;
        const char* flags;  // after the start-up step, before the claims
    } walk[] = {
        {0, {}, 0, "TTTTT"},  // install day: nothing opens
        {0, {}, 0, "TTTTT"},  // a second start the same day changes nothing
        {1, {1}, 1, "FTTTT"}, {2, {2}, 2, "TFTTT"},
        {3, {3}, 3, "TTFTT"}, {5, {}, 0, "TTTTT"},  // two days later: reset, no button
        {6, {}, 1, "FTTTT"},                        // day 1 again; 2 and 3 still claimed
        {7, {}, 2, "FFTTT"},                        // an unclaimed day stays open
        {4, {}, 0, "FFTTT"},                        // the clock set back: reset
    };
    for (const Step& s : walk) {
        const Date today = day0.AddDays(s.offset);
        DailyStreak::Advance(today);
        EXPECT_EQ(DailyStreak::day(), s.day) << "offset " << s.offset;
        EXPECT_EQ(Flags(), s.flags) << "offset " << s.offset;
        // The seen date moves to today in every row, also when the clock went back, so the next
        // step is measured from the new date.
        EXPECT_EQ(DailyStreak::SeenTime(today).date, today) << "offset " << s.offset;
        for (int k : s.claim) DailyStreak::SetDayCollectFlag(k, true);
    }
    // The flags are stored as the words "True" and "False". These are the values left by the last
    // row, "FFTTT".
    EXPECT_EQ(Prefs::GetString("DailyReward_Collect_day1"), "False");
    EXPECT_EQ(Prefs::GetString("DailyReward_Collect_day2"), "False");
    EXPECT_EQ(Prefs::GetString("DailyReward_Collect_day3"), "True");
    EXPECT_EQ(Prefs::GetString("DailyReward_SeenTime"), "01/01/2027 00:00:00") << "general format, invariant";
}

TEST_F(DailyRulesTest, StreakGoesRoundAfterDayFiveAndABadSeenTimeRestarts) {
    // Claims all five days on each date, so that nothing is left open when the round ends and day
    // 1 must be reopened by Advance itself.
    for (int d = 0; d <= 5; ++d) {
        DailyStreak::Advance(day0.AddDays(d));
        for (int k = 1; k <= 5; ++k) DailyStreak::SetDayCollectFlag(k, true);
    }
    EXPECT_EQ(DailyStreak::day(), 5);
    EXPECT_FALSE(DailyStreak::AnyOpen());
    DailyStreak::Advance(day0.AddDays(6));
    EXPECT_EQ(DailyStreak::day(), 1) << "day 6 is day 1 of the next round";
    EXPECT_EQ(Flags(), "FTTTT");
    DailyStreak::SetDayCollectFlag(1, true);
    DailyStreak::Advance(day0.AddDays(7));
    EXPECT_EQ(DailyStreak::day(), 2);
    EXPECT_EQ(Flags(), "TFTTT");

    Prefs::SetString("DailyReward_SeenTime", "not a date");
    DailyStreak::Advance(day0.AddDays(20));
    EXPECT_EQ(DailyStreak::day(), 2) << "unreadable: written as today, so the same day";
    EXPECT_EQ(Prefs::GetString("DailyReward_SeenTime"), GeneralDateText(day0.AddDays(20)));
}

TEST_F(DailyRulesTest, AClockSetBeforeTheLastClaimPaysNothingUntilThatDayHasPassed) {
    EXPECT_EQ(daily::GetClaimState(day0), daily::ClaimState::Open);
    daily::RecordClaim(day0);
    struct Case {
        int offset;
        daily::ClaimState want;
    } cases[] = {{0, daily::ClaimState::ClaimedToday},
                 {-1, daily::ClaimState::ClockBack},
                 {-400, daily::ClaimState::ClockBack},
                 {1, daily::ClaimState::Open},
                 {30, daily::ClaimState::Open}};
    for (const Case& c : cases)
        EXPECT_EQ(daily::GetClaimState(day0.AddDays(c.offset)), c.want) << "offset " << c.offset;
    // Hours are rounded up: 20:30 leaves three and a half, shown as 4, and the last second of the
    // day still shows 1 instead of 0. Midnight itself counts a full 24.
    EXPECT_EQ(daily::HoursToTomorrow({day0, 0, 0, 0, 0}), 24);
    EXPECT_EQ(daily::HoursToTomorrow({day0, 20, 30, 0, 0}), 4);
    EXPECT_EQ(daily::HoursToTomorrow({day0, 23, 59, 59, 0}), 1);
}

namespace {

// Lists the codes in the order the record holds them. Tags are appended to the caller's vector if
// one is given, so it should start out empty.
std::vector<int> RecordedCodes(std::vector<std::string>* tags = nullptr) {
    std::vector<int> codes;
    for (const PlannedReminder& r : ReminderRecord::Read()) {
        codes.push_back(r.code);
        if (tags) tags->push_back(r.tag);
    }
    return codes;
}

}  // namespace

TEST_F(DailyRulesTest, RemindersGetRunningCodesAndTheRecordHoldsThePendingOnes) {
    reminders::ManageNotifs();
    std::vector<std::string> tags;
    EXPECT_EQ(RecordedCodes(&tags), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(tags, (std::vector<std::string>{"Day1", "Day2", "Day3", "Day7"}));
    // NotifCode holds the last code handed out, and each tag holds its own. The default -9 is not
    // a code the test expects, so a missing entry fails instead of passing by chance.
    EXPECT_EQ(Prefs::GetInt("NotifCode", -9), 4);
    EXPECT_EQ(Prefs::GetInt("Day7", -9), 4);
    const auto first = ReminderRecord::Read();
    // 7 * 24 * 3600 seconds, the seven days that the tag Day7 stands for.
    EXPECT_EQ(first[3].afterSeconds, 604800);
    EXPECT_FALSE(first[0].title.empty());
    EXPECT_FALSE(first[0].message.empty());

    // A new run reads the last code back and replaces the four pending reminders.
    h.Restart();
    reminders::ManageNotifs();
    EXPECT_EQ(RecordedCodes(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(Prefs::GetInt("Day1", -9), 5);

    // Switched off: the start cancels and plans nothing; no code is used.
    ORVEXAPI::SetBool("notification", false);
    reminders::ManageNotifs();
    EXPECT_TRUE(RecordedCodes().empty());
    EXPECT_EQ(LocalNotificationManager::notifCode, 8);
    EXPECT_EQ(Prefs::GetInt("Day1", -9), 5) << "a tag keeps its last code";
}

TEST_F(DailyRulesTest, QuitCancelsTheRemindersOnlyWhenSwitchedOff) {
    reminders::ManageNotifs();
    reminders::OnQuit();
    // The setting has not been written yet, so this also shows that reminders count as switched on
    // by default.
    EXPECT_EQ(RecordedCodes().size(), 4u);
    ORVEXAPI::SetBool("notification", false);
    reminders::OnQuit();
    EXPECT_TRUE(RecordedCodes().empty());
    reminders::OnQuit();  // cancelling again is harmless
    EXPECT_TRUE(RecordedCodes().empty());
}

TEST_F(DailyRulesTest, AnUnreadableRecordIsSetAsideAndStartedAgain) {
    engine::WriteFileAtomic(ReminderRecord::File(), "{not json");
    reminders::ManageNotifs();
    EXPECT_EQ(RecordedCodes(), (std::vector<int>{1, 2, 3, 4}));
    // The damaged text is kept beside the record under an added suffix, while a fresh record takes
    // its place.
    EXPECT_TRUE(std::filesystem::exists(ReminderRecord::File().string() + ".corrupt"));
}
