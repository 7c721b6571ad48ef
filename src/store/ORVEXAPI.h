// ORVEXAPI: the front the game calls for its save store and its client of the maker's
// backend. Every operation forwards to the class that does the job:
//   store/SaveStore.h      the save store (values under keys, one file per key, groups)
//   store/BackendClient.h  the request pipeline, the reply cache, the server clock
//   store/Leaderboards.h   the leaderboard calls and board names
// ORVEXAPI itself is the behaviour the client's routines run on, and holds the client's state
// for the running engine. Kept on purpose: the class keeps the name the game's callers and
// scene data know it by (docs/NAMES.md), and so does HasHey (a key's presence).
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Routine.h"
#include "store/BackendClient.h"
#include "store/Leaderboards.h"
#include "store/OrvexTypes.h"
#include "store/SaveData.h"
#include "store/SaveStore.h"
#include "store/SaveText.h"
#include "store/ServerClock.h"

namespace harfriz {

class ORVEXAPI : public engine::Behaviour {
  public:
    using Status = BackendClient::Status;
    using Params = BackendClient::Params;
    using OnSuccess = BackendClient::OnSuccess;
    using OnFailed = BackendClient::OnFailed;
    using StatusCallback = BackendClient::StatusCallback;

    // ---- save store (SaveStore) ----
    static void LoadSave();
    static bool HasHey(const std::string& key);  // kept on purpose: callers spell it so
    static std::string GetString(const std::string& key, const std::string& alter);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int alter);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float alter);
    static void SetFloat(const std::string& key, float value);
    static double GetDouble(const std::string& key, double alter);
    static void SetDouble(const std::string& key, double value);
    static bool GetBool(const std::string& key, bool alter);
    static void SetBool(const std::string& key, bool value);
    static void ClearSave();
    static void Clear();  // ClearSave
    static std::string GetDataPrefrences();
    static void SetAsideDamaged(const std::string& key);
    static std::vector<std::string> KeysStartingWith(const std::string& prefix);
    static std::filesystem::path SaveFolder();
    static bool IsLoaded();

    // ---- backend client: the pipeline (BackendClient) ----
    static ORVEXAPI* instance();
    static DateTime serverTime();
    static std::string loginToken();
    static void loginToken(const std::string& token);
    static bool isRegisterd();
    static std::string nickname();

    engine::Routine IERestApi(std::string type, Params inputParams, OnSuccess onSucess, OnFailed onFailed,
                              int useCacheTime, bool getGameData, bool registerFlag);
    engine::Routine IERegister();
    engine::Routine _GetInitData(StatusCallback result);
    engine::Routine _SetPrefrences(std::string data, StatusCallback result);

    static std::string MD5Hash(const std::string& input);
    static bool IsExpireCache(const std::string& key, int time);
    static void SetCache(const std::string& key, const std::string& value);
    static std::string GetCache(const std::string& key);
    static std::filesystem::path CacheFile(const std::string& key);

    // ---- backend client: leaderboards (Leaderboards) ----
    static void GetLeaderboard(std::string tag, LeaderboardType type,
                               std::function<void(LeaderboardResult)> result);
    static void SetScore(std::string tag, int score, LeaderboardType type, ScoreMode addMode,
                         StatusCallback status);
    static void SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type,
                         ScoreMode addMode, StatusCallback status);
    static void MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                                LeaderboardType type, StatusCallback result);
    static void Match(int opponentCount, std::function<void(MatchResult)> result);
    static void SetNickname(std::string newNickname, StatusCallback result);
    static void SetPublicObject(std::string str, StatusCallback status);
    static void GetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result);
    static std::string LeaderboardTagMaker(const std::string& tag, LeaderboardType type);
    static std::string WeekId();
    static std::string PrevWeekId();
    static std::string MonthId();
    static std::string PrevMonthId();
    static std::string TenDayId();
    static std::string PrevTenDayId();

    engine::Routine _GetLeaderboard(std::string tag, LeaderboardType type,
                                    std::function<void(LeaderboardResult)> result);
    engine::Routine _SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type,
                              ScoreMode addMode, StatusCallback status);
    engine::Routine _MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                                     StatusCallback result);
    engine::Routine IEMatch(int opponentCount, std::function<void(MatchResult)> result);
    engine::Routine _SetNickname(std::string newNickname, StatusCallback result);
    engine::Routine _SetPublicObject(std::string str, StatusCallback status);
    engine::Routine IEGetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result);

    // ---- behaviour ----
    void OnCreate() override;
    void Update() override;

    // The client's state, the running engine's (each engine starts without an instance,
    // on the local clock, before the init data).
    static inline engine::PerEngine<engine::Ref<ORVEXAPI>> _instance{"ORVEXAPI._instance"};
    static inline engine::PerEngine<DateTime> _serverTime{"ORVEXAPI._serverTime"};
    static inline engine::PerEngine<float> timer{"ORVEXAPI.timer",
                                                 0};  // unscaled seconds since _serverTime was read
    static inline engine::PerEngine<bool> getInitData{"ORVEXAPI.getInitData", false};
    float tryInitTimer = 0;
};

}  // namespace harfriz
