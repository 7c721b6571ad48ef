// ORVEXAPI's operations, each handed to the class that does the job.
#include "store/ORVEXAPI.h"

#include <utility>

namespace harfriz {

void ORVEXAPI::LoadSave() {
    // Nothing is caught in this class, so an exception thrown by SaveStore passes through the
    // forwarding call to whoever called ORVEXAPI.
    SaveStore::LoadSave();
}

bool ORVEXAPI::HasHey(const std::string& key) {
    return SaveStore::HasHey(key);
}

// The text comes back by value, so the caller may pass a temporary as `alter` and keep the result
// after that temporary is gone.
std::string ORVEXAPI::GetString(const std::string& key, const std::string& alter) {
    return SaveStore::GetString(key, alter);
}

// Callers that must survive a store error have to catch it themselves; _SetNickname does so around
// its call to SetString.
void ORVEXAPI::SetString(const std::string& key, const std::string& value) {
    SaveStore::SetString(key, value);
}

int ORVEXAPI::GetInt(const std::string& key, int alter) {
    return SaveStore::GetInt(key, alter);
}

void ORVEXAPI::SetInt(const std::string& key, int value) {
    SaveStore::SetInt(key, value);
}

// Each typed pair goes to the SaveStore pair of the same type, so a float is not widened to double
// on its way through here.
float ORVEXAPI::GetFloat(const std::string& key, float alter) {
    return SaveStore::GetFloat(key, alter);
}

void ORVEXAPI::SetFloat(const std::string& key, float value) {
    SaveStore::SetFloat(key, value);
}

double ORVEXAPI::GetDouble(const std::string& key, double alter) {
    return SaveStore::GetDouble(key, alter);
}

void ORVEXAPI::SetDouble(const std::string& key, double value) {
    SaveStore::SetDouble(key, value);
}

bool ORVEXAPI::GetBool(const std::string& key, bool alter) {
    return SaveStore::GetBool(key, alter);
}

void ORVEXAPI::SetBool(const std::string& key, bool value) {
    SaveStore::SetBool(key, value);
}

void ORVEXAPI::ClearSave() {
    SaveStore::ClearSave();
}

// Calls SaveStore::ClearSave directly and not ORVEXAPI::ClearSave, so a step added to one of the
// two methods here would be missed by callers of the other.
void ORVEXAPI::Clear() {
    SaveStore::ClearSave();
}

std::string ORVEXAPI::GetDataPrefrences() {
    return SaveStore::GetDataPrefrences();
}

void ORVEXAPI::SetAsideDamaged(const std::string& key) {
    SaveStore::SetAsideDamaged(key);
}

// The caller owns the returned list, so it can set or clear keys while walking through it.
std::vector<std::string> ORVEXAPI::KeysStartingWith(const std::string& prefix) {
    return SaveStore::KeysStartingWith(prefix);
}

std::filesystem::path ORVEXAPI::SaveFolder() {
    return SaveStore::SaveFolder();
}

bool ORVEXAPI::IsLoaded() {
    return SaveStore::IsLoaded();
}

// Gives a plain pointer that holds no reference of its own; the counted one is the Ref in
// _instance, which each running engine has for itself.
ORVEXAPI* ORVEXAPI::instance() {
    return BackendClient::instance();
}

// The result is a snapshot by value and does not advance, so code that runs over a longer time has
// to ask again.
DateTime ORVEXAPI::serverTime() {
    return BackendClient::serverTime();
}

std::string ORVEXAPI::loginToken() {
    return BackendClient::loginToken();
}

// Shares its name with the getter above; the argument alone decides whether a call reads or
// replaces the token.
void ORVEXAPI::loginToken(const std::string& token) {
    BackendClient::loginToken(token);
}

bool ORVEXAPI::isRegisterd() {
    return BackendClient::isRegisterd();
}

std::string ORVEXAPI::nickname() {
    return BackendClient::nickname();
}

engine::Routine ORVEXAPI::IERestApi(std::string type, Params inputParams, OnSuccess onSucess,
                                    OnFailed onFailed, int useCacheTime, bool getGameData,
                                    bool registerFlag) {
    // This is a plain function and not a coroutine: it passes on the Routine that BackendClient
    // makes, and the caller has to co_await it or hand it to StartRoutine. The strings, fields and
    // callbacks are taken by value and moved on, so the caller's own copies need not outlive the
    // call.
    return BackendClient::IERestApi(std::move(type), std::move(inputParams), std::move(onSucess),
                                    std::move(onFailed), useCacheTime, getGameData, registerFlag);
}

engine::Routine ORVEXAPI::IERegister() {
    return BackendClient::IERegister();
}

engine::Routine ORVEXAPI::_GetInitData(StatusCallback result) {
    return BackendClient::_GetInitData(std::move(result));
}

engine::Routine ORVEXAPI::_SetPrefrences(std::string data, StatusCallback result) {
    return BackendClient::_SetPrefrences(std::move(data), std::move(result));
}

std::string ORVEXAPI::MD5Hash(const std::string& input) {
    return BackendClient::MD5Hash(input);
}

bool ORVEXAPI::IsExpireCache(const std::string& key, int time) {
    return BackendClient::IsExpireCache(key, time);
}

void ORVEXAPI::SetCache(const std::string& key, const std::string& value) {
    BackendClient::SetCache(key, value);
}

std::string ORVEXAPI::GetCache(const std::string& key) {
    return BackendClient::GetCache(key);
}

std::filesystem::path ORVEXAPI::CacheFile(const std::string& key) {
    return BackendClient::CacheFile(key);
}

void ORVEXAPI::GetLeaderboard(std::string tag, LeaderboardType type,
                              std::function<void(LeaderboardResult)> result) {
    // `result` is moved, not copied, so state captured by the callback changes hands without being
    // duplicated.
    Leaderboards::GetLeaderboard(std::move(tag), type, std::move(result));
}

void ORVEXAPI::SetScore(std::string tag, int score, LeaderboardType type, ScoreMode addMode,
                        StatusCallback status) {
    // Picks the five-argument overload of Leaderboards, so the values used for meta1 and meta2 are
    // settled there and not here.
    Leaderboards::SetScore(std::move(tag), score, type, addMode, std::move(status));
}

void ORVEXAPI::SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type,
                        ScoreMode addMode, StatusCallback status) {
    // score, meta1 and meta2 are three ints in a row, and swapping them would still compile; keep
    // the order equal to that of Leaderboards::SetScore.
    Leaderboards::SetScore(std::move(tag), score, meta1, meta2, type, addMode, std::move(status));
}

void ORVEXAPI::MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                               LeaderboardType type, StatusCallback result) {
    // Source board first, target board second: both are strings, so the compiler would not notice
    // an exchange.
    Leaderboards::MoveLeaderboard(std::move(fromLeaderboard), std::move(toLeaderboard), score, type,
                                  std::move(result));
}

void ORVEXAPI::Match(int opponentCount, std::function<void(MatchResult)> result) {
    Leaderboards::Match(opponentCount, std::move(result));
}

void ORVEXAPI::SetNickname(std::string newNickname, StatusCallback result) {
    Leaderboards::SetNickname(std::move(newNickname), std::move(result));
}

void ORVEXAPI::SetPublicObject(std::string str, StatusCallback status) {
    Leaderboards::SetPublicObject(std::move(str), std::move(status));
}

void ORVEXAPI::GetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result) {
    Leaderboards::GetLeaderboardId(std::move(tag), type, std::move(result));
}

std::string ORVEXAPI::LeaderboardTagMaker(const std::string& tag, LeaderboardType type) {
    // The name depends on the server clock's day at the moment of the call, so a name kept across
    // a change of day can differ from a newly made one.
    return Leaderboards::LeaderboardTagMaker(tag, type);
}

std::string ORVEXAPI::WeekId() {
    return Leaderboards::WeekId();
}

std::string ORVEXAPI::PrevWeekId() {
    return Leaderboards::PrevWeekId();
}

std::string ORVEXAPI::MonthId() {
    return Leaderboards::MonthId();
}

std::string ORVEXAPI::PrevMonthId() {
    return Leaderboards::PrevMonthId();
}

std::string ORVEXAPI::TenDayId() {
    return Leaderboards::TenDayId();
}

std::string ORVEXAPI::PrevTenDayId() {
    return Leaderboards::PrevTenDayId();
}

engine::Routine ORVEXAPI::_GetLeaderboard(std::string tag, LeaderboardType type,
                                          std::function<void(LeaderboardResult)> result) {
    // The Leaderboards routine is static and gets no `this`; the behaviour it runs on is the one
    // whose StartRoutine receives it, or that of the routine awaiting it.
    return Leaderboards::_GetLeaderboard(std::move(tag), type, std::move(result));
}

engine::Routine ORVEXAPI::_SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type,
                                    ScoreMode addMode, StatusCallback status) {
    return Leaderboards::_SetScore(std::move(tag), score, meta1, meta2, type, addMode, std::move(status));
}

engine::Routine ORVEXAPI::_MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                                           StatusCallback result) {
    // Takes no LeaderboardType, unlike the public MoveLeaderboard, because both boards are already
    // given by name.
    return Leaderboards::_MoveLeaderboard(std::move(fromLeaderboard), std::move(toLeaderboard), score,
                                          std::move(result));
}

engine::Routine ORVEXAPI::IEMatch(int opponentCount, std::function<void(MatchResult)> result) {
    return Leaderboards::IEMatch(opponentCount, std::move(result));
}

engine::Routine ORVEXAPI::_SetNickname(std::string newNickname, StatusCallback result) {
    return Leaderboards::_SetNickname(std::move(newNickname), std::move(result));
}

engine::Routine ORVEXAPI::_SetPublicObject(std::string str, StatusCallback status) {
    return Leaderboards::_SetPublicObject(std::move(str), std::move(status));
}

engine::Routine ORVEXAPI::IEGetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result) {
    return Leaderboards::IEGetLeaderboardId(std::move(tag), type, std::move(result));
}

void ORVEXAPI::OnCreate() {
    // BackendClient is not a base class of ORVEXAPI, so this override is what carries the engine's
    // call over to it. Passing the object gives access to per-object state such as tryInitTimer,
    // which the static forwards above do not have.
    BackendClient::OnCreate(*this);
}

void ORVEXAPI::Update() {
    // Needs the object for the same reason as OnCreate; the clock state beside it (_serverTime and
    // timer) is static and held per engine.
    BackendClient::Update(*this);
}

}  // namespace harfriz
