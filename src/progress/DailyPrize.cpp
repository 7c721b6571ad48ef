/*
 * Keeps the daily gift's state as text and numbers in the engine preferences and turns it into
 * decisions. The free functions in daily compare stored dates with the day the caller passes in,
 * draw or convert a gift, and pay it into the current wallet. DailyStreak keeps its own counter,
 * last-moved date and per-day flags, which Advance moves on together. Paying and recording are
 * separate steps: PayGift writes no claim date and no flag, so its caller must record the claim
 * too.
 */
#include "progress/DailyPrize.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "progress/GameAnalytics.h"
#include "progress/ResourcesManager.h"

namespace harfriz {

namespace {

constexpr const char* kLastShowDate = "LastShowDate";
constexpr const char* kLastClaimDate = "LastClaimDate";
constexpr const char* kCurrentDay = "DailyReward_currentDay";
constexpr const char* kSeenTime = "DailyReward_SeenTime";
const std::string kCollectDay = "DailyReward_Collect_day";

// A stored date, or `absent` when the key is missing or its text cannot be read.
engine::Date StoredDate(const char* key, const engine::Date& absent) {
    if (!engine::Prefs::HasKey(key)) return absent;
    const std::string text = engine::Prefs::GetString(key);
    // A time part in the text is dropped here; callers compare whole days.
    if (auto d = ParseDateText(text)) return d->date;
    engine::Log::Warning(std::string("daily gift: unreadable date in '") + key + "' (" + text +
                         "); taken as absent");
    return absent;
}

}  // namespace

namespace daily {

engine::Date Today() {
    return engine::Engine::Get().calendar().Today();
}

int NowMillisecond() {
    return engine::Engine::Get().calendar().Now().millisecond;
}

bool IsNewDay(const engine::Date& today) {
    // With nothing stored the fallback is `today` itself, so the comparison finds no difference
    // and a first run does not count as a new day.
    return StoredDate(kLastShowDate, today) != today;
}

void RecordStart(const engine::Date& today) {
    engine::Prefs::SetString(kLastShowDate, ShortDateText(today));
}

bool IsClaimed(const engine::Date& today) {
    return StoredDate(kLastClaimDate, engine::Date{}) == today;
}

ClaimState GetClaimState(const engine::Date& today) {
    // The default date stands for "never claimed" and has to sort before every real day, or a
    // player without a claim would not get Open.
    const engine::Date last = StoredDate(kLastClaimDate, engine::Date{});
    if (last == today) return ClaimState::ClaimedToday;
    // With a last claim on 12/24, a device date of 12/23 gives ClockBack and 12/25 gives Open.
    return last > today ? ClaimState::ClockBack : ClaimState::Open;
}

int HoursToTomorrow(const engine::LocalDateTime& now) {
    const int secondsLeft = 24 * 3600 - (now.hour * 3600 + now.minute * 60 + now.second);
    // Adding 3599 before the division rounds up: at 22:59:59 there are 3601 seconds left, and 7200
    // / 3600 gives 2. Exactly at midnight the result is 24.
    return std::clamp((secondsLeft + 3599) / 3600, 1, 24);
}

void RecordClaim(const engine::Date& today) {
    engine::Prefs::SetString(kLastClaimDate, ShortDateText(today));
}

DailyGift DrawGift(int seed, int minCoin, int maxCoin) {
    // The same seed and bounds give the same gift, as long as the kind is drawn before the count:
    // both come from one sequence. The generator is the engine's shared one, so later draws
    // elsewhere follow from this seed too.
    engine::Random::InitState(seed);
    DailyGift g;
    // The upper bound is exclusive, so the draw is 0..3 and matches the numeric values of
    // GiftKind; a new kind needs this bound changed.
    g.kind = static_cast<GiftKind>(engine::Random::Range(0, 4));
    if (g.kind == GiftKind::Coin) {
        g.count = engine::Random::Range(minCoin, maxCoin);
        // Integer division drops the remainder, so 23 becomes 20. The result can fall below
        // minCoin: a draw of 12 pays 10, and one under 5 pays 0.
        g.count = g.count / 5 * 5;
    } else {
        g.count = 1;
    }
    return g;
}

DailyGift FromRewardItem(const Tunables::DailyRewardItem& item) {
    using T = Tunables::DailyRearadType;
    switch (item.Type) {
        case T::Magnifire:
            return {GiftKind::Magnifier, item.Count};
        case T::Lamp:
            return {GiftKind::Light, item.Count};
        case T::ReArrange:
            return {GiftKind::ReArrange, item.Count};
        case T::Coin:
            return {GiftKind::Coin, item.Count};
    }
    // A Type that matches none of the cases becomes a gift of zero coins.
    return {GiftKind::Coin, 0};
}

const char* Currency(GiftKind kind) {
    switch (kind) {
        case GiftKind::Coin:
            return "Coin";
        case GiftKind::Magnifier:
            return "Magnifier";
        case GiftKind::ReArrange:
            return "ReArrange";
        case GiftKind::Light:
            return "Light";
    }
    return "Coin";
}

void PayGift(const DailyGift& gift) {
    ResourcesManager* wallet = ResourcesManager::p.get();
    // Checked before anything else, so no analytics event is sent for a gift that was not paid.
    if (!wallet) {
        engine::Log::Error("daily gift: no wallet in this scene; the gift is not paid");
        return;
    }
    switch (gift.kind) {
        case GiftKind::Coin:
            wallet->EarnCoin(gift.count);
            break;
        case GiftKind::Magnifier:
            wallet->ChangeMagCount(gift.count);
            break;
        case GiftKind::ReArrange:
            wallet->ChangeRearrangeCount(gift.count);
            break;
        case GiftKind::Light:
            wallet->ChangeLightCount(gift.count);
            break;
    }
    analytics::Source(Currency(gift.kind), static_cast<float>(gift.count), "DailyPrize", "daily");
}

}  // namespace daily

int DailyStreak::day() {
    return engine::Prefs::GetInt(kCurrentDay, 0);
}

void DailyStreak::SetDay(int value) {
    engine::Prefs::SetInt(kCurrentDay, value);
}

StoredDateTime DailyStreak::SeenTime(const engine::Date& today) {
    if (engine::Prefs::HasKey(kSeenTime)) {
        const std::string text = engine::Prefs::GetString(kSeenTime);
        if (auto d = ParseDateText(text)) return *d;
        engine::Log::Warning("daily gift: unreadable date in '" + std::string(kSeenTime) + "' (" + text +
                             "); taken as absent");
    }
    // Storing today makes the next read find a date. It also means that Advance sees a gap of 0
    // days on the very first start and opens no day yet.
    SetSeenTime(today);
    return StoredDateTime{today, 0};
}

void DailyStreak::SetSeenTime(const engine::Date& value) {
    engine::Prefs::SetString(kSeenTime, GeneralDateText(value));
}

bool DailyStreak::GetDayCollectFlag(int day) {
    // Only "False" (in any case) opens a day: a damaged value keeps the day closed.
    std::string v = engine::Prefs::GetString(kCollectDay + std::to_string(day), "True");
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return v != "false";
}

void DailyStreak::SetDayCollectFlag(int day, bool value) {
    engine::Prefs::SetString(kCollectDay + std::to_string(day), value ? "True" : "False");
}

void DailyStreak::ResetDays(const engine::Date& today) {
    SetSeenTime(today);
    // Day 0 means that no day has been reached; the next Advance one day later turns it into day
    // 1.
    SetDay(0);
}

void DailyStreak::Advance(const engine::Date& today) {
    // SetSeenTime stores midnight and the other side is midnight too, so the difference is a whole
    // number of days.
    const long d = WholeDaysBetween(SeenTime(today), StoredDateTime{today, 0});
    if (d > 1 || d < 0) {
        ResetDays(today);
    } else if (d == 1) {
        // After the last day the streak goes round again instead of giving nothing.
        const int next = day() >= kDays ? 1 : day() + 1;
        SetDay(next);
        // Only the new day's flag is touched, so an earlier day that was left unclaimed stays
        // open.
        SetDayCollectFlag(next, false);
        // Moving the date makes a second call on the same day see a gap of 0 and change nothing.
        SetSeenTime(today);
    }
}

bool DailyStreak::AnyOpen() {
    for (int k = 1; k <= kDays; ++k)
        if (!GetDayCollectFlag(k)) return true;
    return false;
}

}  // namespace harfriz
