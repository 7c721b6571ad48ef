// The values the backend client hands to its callers: the result status of every operation,
// the leaderboard enumerations and the rows, opponents and results read from replies.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace harfriz {

// Kept on purpose: "Faild" is how results are printed and logged, and what callers test for.
enum class ResultStatus { Success = 0, Faild = 1 };

// ORVEXAPI::Status: the outcome of a backend operation. `data` carries extra result text;
// only the leaderboard-id operation sets it.
struct OrvexStatus {
    ResultStatus status = ResultStatus::Success;
    std::string data;
};

// The member names appear in board names and on the command line.
enum class LeaderboardType {
    all = 0,
    week = 1,
    prevWeek = 2,
    month = 3,
    prevMount = 4,  // kept on purpose: board names carry this spelling ("prevMount_main_2025_0")
    league_10Day = 5,
    prevLeague_10Day = 6
};

// Sent to the server by member name.
enum class ScoreMode { Absolute = 0, Override = 1 };

// The member name of a listed type; any other value in decimal.
std::string LeaderboardTypeName(LeaderboardType type);
std::optional<LeaderboardType> LeaderboardTypeFromName(const std::string& name);
std::string ScoreModeName(ScoreMode mode);
std::optional<ScoreMode> ScoreModeFromName(const std::string& name);

struct LeaderboardRow {
    int accountId = 0;
    bool isOwner = false;
    int rank = 0;
    std::string nickname;
    std::string publicObject;
    int score = 0;
    int meta1 = 0;
    int meta2 = 0;
};

struct LeaderboardResult {
    OrvexStatus status;
    // Set only on Success.
    std::optional<std::vector<LeaderboardRow>> rows;
};

struct Opponent {
    int account_id = 0;
    std::string nickname;
    std::string publicObject;
};

struct MatchResult {
    OrvexStatus status;
    std::vector<Opponent> opponents;
};

}  // namespace harfriz
