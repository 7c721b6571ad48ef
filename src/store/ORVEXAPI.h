// ORVEXAPI: the game's save store and its client of the maker's backend.
//
// Save store (SaveStore.cpp) -- process-wide: text values under text keys, held in memory and
// written through at every change, one file per key in "save/" under
// engine::Paths::DataFolder(). File name: the key's Base64 with "/" written as "_"; content:
// the value's Base64. Typed values are kept as text (see store/SaveText.h for the exact forms).
//
// Loading is lazy: every operation but ClearSave first reads the folder if it has not been
// read yet, or if the data folder has changed since (a test or --data-dir pointing elsewhere),
// so the store always belongs to the current data folder. ReloadForTests() forgets what was
// read, which is how a test simulates a restart in the same folder.
//
// Each write goes through engine::WriteFileAtomic (temporary file, flush, rename), so a crash
// mid-write leaves the old value readable; leftover temporaries are removed at load.
//
// Related keys (a level's stars with the star total, a prize with "level done") are written
// as one with a SaveGroup: the group's files are listed in a journal beside the folder
// ("save.journal"), flushed, then written, then the journal is removed; a load that finds a
// whole journal writes its keys again, so a crash never leaves half a group on disk.
//
// Errors: a failed write (read-only folder, full disk, a directory in the file's place) is
// logged and reported to engine::StorageFailures, never thrown: the new value stays in
// memory, play goes on, and the next write of the key goes to disk even if unchanged. A
// stored value that is not Base64 or a typed read that does not parse throws
// SaveFormatError (the game's own reads go through store/SaveRead.h, which treat it as
// absent); a key or value that is not UTF-8, or an empty key, throws std::invalid_argument
// and stores nothing.
//
// Backend client (OrvexRequest.cpp, OrvexLeaderboards.cpp) -- every operation is one form
// POST of a Base64-wrapped JSON envelope to the "backend.url" setting, made by a routine of
// the one ORVEXAPI behaviour (created on first use on an object kept across scene loads).
// Requests first fetch the server's init data (its clock) and register the device when
// asked to; callbacks run on the main thread once the exchange is over. Settings:
// "backend.url", "backend.apiKey" (also HARFRIZ_BACKEND_URL, HARFRIZ_BACKEND_APIKEY),
// "backend.allowPlainHttp" (plain HTTP to a host other than loopback), "backend.connectTimeout"
// and "backend.timeout" (seconds, above 0; 10 and 30 by default), "dev.shortcuts" (F11
// wipes the save store). The API key, the login token and the URL never reach the log.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "store/OrvexTypes.h"
#include "store/SaveData.h"
#include "store/SaveText.h"
#include "store/ServerClock.h"

namespace harfriz {

class ORVEXAPI : public engine::Behaviour {
  public:
    using Status = OrvexStatus;
    // The request's own fields, kept in the order they were added (the envelope follows them).
    using Params = nlohmann::ordered_json;
    using OnSuccess = std::function<void(const nlohmann::json& reply)>;
    using OnFailed = std::function<void(const std::string& replyText)>;
    using StatusCallback = std::function<void(Status)>;

    // ---- save store ----
    static void LoadSave();
    static bool HasHey(const std::string& key);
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
    // Wipes the engine's Prefs and the save folder, then loads again (an empty folder).
    static void ClearSave();
    static void Clear();
    // The whole store as indented JSON: [{"key": ..., "value": ...}, ...] in load/write order.
    static std::string GetDataPrefrences();

    // Moves the key's file out of the folder into "save.damaged/" beside it (kept, never
    // overwritten) and forgets the key, so that its next write starts afresh.
    static void SetAsideDamaged(const std::string& key);

    // The folder the store lives in: Paths::DataFolder() / "save".
    static std::filesystem::path SaveFolder();
    static bool IsLoaded();
    // Forgets the loaded store; the next operation reads the folder again (a restart).
    static void ReloadForTests();

    // ---- backend client: the pipeline ----
    // The behaviour; created on first use on a new object "ORVEXAPI" kept across scene loads.
    static ORVEXAPI* instance();
    // The last server clock reading plus the unscaled seconds since the instance started.
    static DateTime serverTime();
    static std::string loginToken();  // "LOGINTOKEN", "NONE" when not registered
    static void loginToken(const std::string& token);
    static bool isRegisterd();
    // "orvex.nickname"; on first read a guest name "میهمان." + 999..999998 is stored.
    static std::string nickname();

    // One request. `useCacheTime` -1 never answers from the cache; otherwise a cache file
    // younger than that many seconds answers instead of the server. A reply that is not a JSON
    // object, a status of 400 or more, or no reply at all goes to `onFailed` with the reply
    // text (empty when nothing came); a good reply is cached and goes to `onSucess`.
    engine::Routine IERestApi(std::string type, Params inputParams, OnSuccess onSucess, OnFailed onFailed,
                              int useCacheTime, bool getGameData, bool registerFlag);
    engine::Routine IERegister();
    // Sends nothing once the init data has arrived in this process.
    engine::Routine _GetInitData(StatusCallback result);
    engine::Routine _SetPrefrences(std::string data, StatusCallback result);

    static std::string MD5Hash(const std::string& input);
    // True when the cache file of `key` is missing or older (or newer) than `time` seconds.
    static bool IsExpireCache(const std::string& key, int time);
    static void SetCache(const std::string& key, const std::string& value);
    // The whole file, or an empty text when there is none.
    static std::string GetCache(const std::string& key);
    static std::filesystem::path CacheFile(const std::string& key);

    // ---- backend client: leaderboards ----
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

    // Process-wide state of the client.
    static inline engine::Ref<ORVEXAPI> _instance;
    static inline DateTime _serverTime{};
    static inline float timer = 0;
    static inline bool getInitData = false;
    float tryInitTimer = 0;

    // Forgets the instance and the process-wide state (a fresh process, for tests).
    static void ResetClientForTests();

  private:
    // One leaderboard operation's exchange: the init-data step first when `initFirst`, then
    // the request with the fields `fields` makes; `status` reads Success only once `take`
    // has dealt with a good reply (see OrvexLeaderboards.cpp).
    engine::Routine Exchange(bool initFirst, std::string type, std::function<Params()> fields,
                             std::function<void(const nlohmann::json& reply)> take, Status& status);
};

// Every save-store write made while one is alive goes to memory at once and to disk with
// the others when the outermost group ends (groups nest). Never throws.
class SaveGroup {
  public:
    SaveGroup();
    ~SaveGroup();
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;
};

}  // namespace harfriz
