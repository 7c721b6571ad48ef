/*
 * Converts the leaderboard and score enumerations to and from their names, matching exactly, case
 * included. The two directions differ on unknown input: 9 is written as "9", but reading "9" back
 * gives nullopt.
 */
#include "store/OrvexTypes.h"

#include <array>
#include <utility>

namespace harfriz {
namespace {

// Both lookups walk this table. Its size must equal the number of entries, since a spare slot
// would hold a null name that gets compared with a string.
constexpr std::array<std::pair<LeaderboardType, const char*>, 7> kTypes{{
    {LeaderboardType::all, "all"},
    {LeaderboardType::week, "week"},
    {LeaderboardType::prevWeek, "prevWeek"},
    {LeaderboardType::month, "month"},
    {LeaderboardType::prevMount, "prevMount"},
    {LeaderboardType::league_10Day, "league_10Day"},
    {LeaderboardType::prevLeague_10Day, "prevLeague_10Day"},
}};

}  // namespace

std::string LeaderboardTypeName(LeaderboardType type) {
    for (auto& [t, name] : kTypes)
        if (t == type) return name;
    return std::to_string(static_cast<int>(type));
}

std::optional<LeaderboardType> LeaderboardTypeFromName(const std::string& name) {
    for (auto& [t, n] : kTypes)
        if (name == n) return t;
    return std::nullopt;
}

std::string ScoreModeName(ScoreMode mode) {
    return mode == ScoreMode::Absolute   ? "Absolute"
           : mode == ScoreMode::Override ? "Override"
                                         : std::to_string(static_cast<int>(mode));
}

std::optional<ScoreMode> ScoreModeFromName(const std::string& name) {
    if (name == "Absolute") return ScoreMode::Absolute;
    if (name == "Override") return ScoreMode::Override;
    return std::nullopt;
}

}  // namespace harfriz
