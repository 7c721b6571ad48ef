// The leaderboard operations of the backend client: each public call starts one routine on
// the ORVEXAPI behaviour and calls its callback once, on the main thread, when the routine
// ends. Board names are made on the server clock's current day (see store/LeaderboardNames.h).
// The game reaches them through ORVEXAPI.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Routine.h"
#include "store/BackendClient.h"
#include "store/OrvexTypes.h"

namespace harfriz {

class Leaderboards {
  public:
    using Status = BackendClient::Status;
    using Params = BackendClient::Params;
    using StatusCallback = BackendClient::StatusCallback;

    static void GetLeaderboard(std::string tag, LeaderboardType type,
                               std::function<void(LeaderboardResult)> result);
    static void SetScore(std::string tag, int score, LeaderboardType type, ScoreMode addMode,
                         StatusCallback status);
    static void SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type,
                         ScoreMode addMode, StatusCallback status);
    // `type` is accepted and not used; the board names are sent as given.
    static void MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                                LeaderboardType type, StatusCallback result);
    static void Match(int opponentCount, std::function<void(MatchResult)> result);
    static void SetNickname(std::string newNickname, StatusCallback result);
    static void SetPublicObject(std::string str, StatusCallback status);
    // Sends nothing: `data` of the status is the board id of the board name, once the init
    // data is there.
    static void GetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result);
    // The board name on the server clock's current day.
    static std::string LeaderboardTagMaker(const std::string& tag, LeaderboardType type);
    static std::string WeekId();
    static std::string PrevWeekId();
    static std::string MonthId();
    static std::string PrevMonthId();
    static std::string TenDayId();
    static std::string PrevTenDayId();

    static engine::Routine _GetLeaderboard(std::string tag, LeaderboardType type,
                                           std::function<void(LeaderboardResult)> result);
    static engine::Routine _SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type,
                                     ScoreMode addMode, StatusCallback status);
    static engine::Routine _MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                                            StatusCallback result);
    static engine::Routine IEMatch(int opponentCount, std::function<void(MatchResult)> result);
    static engine::Routine _SetNickname(std::string newNickname, StatusCallback result);
    static engine::Routine _SetPublicObject(std::string str, StatusCallback status);
    static engine::Routine IEGetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result);

  private:
    // One operation's exchange: the init-data step first when `initFirst`, then the request
    // with the fields `fields` makes; `status` reads Success only once `take` has dealt with a
    // good reply (see Leaderboards.cpp).
    static engine::Routine Exchange(bool initFirst, std::string type, std::function<Params()> fields,
                                    std::function<void(const nlohmann::json& reply)> take, Status& status);
};

}  // namespace harfriz
