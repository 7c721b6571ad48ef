// The game-wide tunables: hint prices, coin prizes, the invitation, notification and
// loading texts, the time per star, the timer bar's gradient and the daily reward lists.
//
// The values a scene editor would set on the "ShareResource" template live in
// assets/tunables.json (see Tunables below for the format); every field not named there
// keeps its default. The file is checked as a whole when it is read and a bad entry stops
// the game with a message naming the file, the entry and the problem.
//
// One ShareResource lives for the whole run: ShareResource::instance() finds the scene
// object named "ShareResource", or creates it from the resource template of that name
// (registered on first use if nobody registered one) and keeps it across scene loads.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/Gradient.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"
#include "engine/scene/Prefab.h"

namespace harfriz {

// A bad tunables file. The message reads "tunables.json: <entry>: <problem>".
class TunablesError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The plain values, in the game's declaration order. ShareResource carries them.
//
// File format: one JSON object; every member optional, unknown members are errors (a
// misspelt name would otherwise be ignored silently):
//   "extraWordCoins", "endLevelEarnCoin", "videoEarnCoin", "invitePrizeCoin",
//   "minDailyCoin", "maxDailyCoin", "rearrangeCost", "lightCost", "magCost": whole numbers >= 0
//   "eachStarTime": whole number >= 1 (seconds per star of the running estimate)
//   "inviteText": non-empty string
//   "notifTitles", "notifMessages", "LoadingTips": non-empty arrays of non-empty strings
//   "timeScoreGradient": {"colorKeys": [{"time": 0..1, "color": "#rrggbb"}],
//                         "alphaKeys": [{"time": 0..1, "alpha": 0..1}]}
//   "dailyReward_day1" .. "dailyReward_day5": non-empty arrays of {"Type": "Magnifire" |
//                         "Lamp" | "ReArrange" | "Coin", "Count": whole number >= 1}
// minDailyCoin may not exceed maxDailyCoin. Members whose name starts with "//" are comments.
struct Tunables {
    // Kept on purpose: the tunables file names its rewards "Magnifire", "Lamp", "ReArrange", "Coin".
    enum class DailyRearadType { Magnifire = 0, Lamp = 1, ReArrange = 2, Coin = 3 };
    struct DailyRewardItem {
        DailyRearadType Type = DailyRearadType::Coin;
        int Count = 0;
        bool operator==(const DailyRewardItem&) const = default;
    };

    int extraWordCoins = 50;
    int endLevelEarnCoin = 50;
    int videoEarnCoin = 50;
    int invitePrizeCoin = 300;
    int minDailyCoin = 25;
    int maxDailyCoin = 200;
    int rearrangeCost = 50;
    int lightCost = 75;
    int magCost = 100;
    // The text an invitation shares; empty: the string table's "invite.shareText".
    std::string inviteText;
    std::vector<std::string> notifTitles;
    std::vector<std::string> notifMessages;
    std::vector<std::string> LoadingTips;
    int eachStarTime = 10;
    engine::Gradient timeScoreGradient;
    std::vector<DailyRewardItem> dailyReward_day1, dailyReward_day2, dailyReward_day3, dailyReward_day4,
        dailyReward_day5;

    static constexpr const char* kAssetPath = "tunables.json";

    // Reads a tunables text over the defaults. Throws TunablesError naming `source`, the
    // entry and the problem (the first problem; the message counts the others).
    static Tunables Parse(const std::string& json, const std::string& source);
    static Tunables LoadFile(const std::filesystem::path& path);
    // The shipped file (engine::Paths::FindAsset(kAssetPath)), read once per process and
    // then shared. A missing file is an error as well.
    static const Tunables& Shipped();

    // The list of day 1..5 (others: an empty list).
    const std::vector<DailyRewardItem>& DailyRewards(int day) const;
};

// Kept on purpose: the tunables keep the name their scene object is found by (docs/NAMES.md).
class ShareResource : public engine::Behaviour, public Tunables {
  public:
    using DailyRearadType = Tunables::DailyRearadType;
    using DailyRewardItem = Tunables::DailyRewardItem;

    // The singleton (empty once its object has gone, e.g. with the engine).
    static inline engine::PerEngine<engine::Ref<ShareResource>> _p{"ShareResource._p"};

    // Finds or creates the singleton; never null while an engine runs.
    static ShareResource* instance();

    // The resource template "ShareResource": an object of that name carrying the shipped
    // tunables (the defaults, with an error logged, when the file cannot be read).
    static std::shared_ptr<engine::Prefab> MakePrefab();
};

}  // namespace harfriz
