// The daily gift's rules, without any window: which day it is, whether the first version
// opens and whether today's gift is claimed, the gift draw, paying a gift into the wallet,
// and the five-day streak of the second version.
//
// Everything here lives in the engine's preferences, not in the save store:
//   "LastShowDate"   short date   the day the first version last started (absent: today)
//   "LastClaimDate"  short date   the day its gift was last claimed (absent: 0001-01-01)
//   "DailyReward_currentDay"       int, the streak day counter (absent 0)
//   "DailyReward_SeenTime"         general date, the day the streak last moved (absent:
//                                  written as today when first read)
//   "DailyReward_Collect_day<n>"   "True"/"False", day n claimed (absent "True")
// Dates use the invariant culture of DateText.h. A stored date that cannot be read counts
// as absent, so a damaged value never keeps the window from working.
#pragma once

#include <string>

#include "engine/platform/Calendar.h"
#include "progress/DateText.h"
#include "progress/ShareResource.h"

namespace harfriz {

// The gift kinds in the order of the windows' icon arrays.
enum class GiftKind { Coin = 0, Magnifier = 1, ReArrange = 2, Light = 3 };

struct DailyGift {
    GiftKind kind = GiftKind::Coin;
    int count = 0;
    bool operator==(const DailyGift&) const = default;
};

namespace daily {

// The platform's today (engine calendar), time part zero.
engine::Date Today();
// The millisecond part (0..999) of the current time: the gift draw's seed.
int NowMillisecond();

// First version. True when "LastShowDate" names a day other than `today`.
bool IsNewDay(const engine::Date& today);
void RecordStart(const engine::Date& today);
// True when "LastClaimDate" is `today`.
bool IsClaimed(const engine::Date& today);
// Whether today's gift can be opened: not when it was claimed today, nor when the device's
// date lies before the day of the last claim (a clock set back pays nothing until that day
// has passed again). A later date is a new day as ever.
enum class ClaimState { Open, ClaimedToday, ClockBack };
ClaimState GetClaimState(const engine::Date& today);
// Whole hours, rounded up, from `now` until the next midnight (1..24).
int HoursToTomorrow(const engine::LocalDateTime& now);
void RecordClaim(const engine::Date& today);

// Reseeds the engine's random generator with `seed` and draws a kind uniformly from 0..3;
// coins are drawn in [minCoin, maxCoin) and rounded down to a multiple of 5, the hints
// count 1.
DailyGift DrawGift(int seed, int minCoin, int maxCoin);

// A second-version reward as a gift (Magnifire -> magnifier, Lamp -> light, ...).
DailyGift FromRewardItem(const Tunables::DailyRewardItem& item);

// The analytics currency of a kind: "Coin", "Magnifier", "ReArrange" or "Light".
const char* Currency(GiftKind kind);

// Pays the gift into the current wallet (ResourcesManager::p; with none, an error is logged
// and nothing is paid) and sends its analytics resource event (item type "DailyPrize",
// item id "daily").
void PayGift(const DailyGift& gift);

}  // namespace daily

// The five-day streak of the second version.
class DailyStreak {
  public:
    static constexpr int kDays = 5;

    static int day();
    static void SetDay(int value);
    // "DailyReward_SeenTime"; absent or unreadable: `today` is written and returned.
    static StoredDateTime SeenTime(const engine::Date& today);
    static void SetSeenTime(const engine::Date& value);
    static bool GetDayCollectFlag(int day);
    static void SetDayCollectFlag(int day, bool value);
    // SeenTime = today, day = 0; the flags stay as they are.
    static void ResetDays(const engine::Date& today);
    // The start-up step: one day later advances the counter and opens that day's flag (after
    // day 5 the streak starts again at day 1); a longer gap or a clock set back resets; the
    // same day changes nothing.
    static void Advance(const engine::Date& today);
    // True when one of the flags 1..5 is "False".
    static bool AnyOpen();
};

}  // namespace harfriz
