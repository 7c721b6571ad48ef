// The leaderboard operations: see Leaderboards.h.
#include "store/Leaderboards.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "store/BackendClient.h"
#include "store/LeaderboardNames.h"
#include "store/ORVEXAPI.h"
#include "store/OrvexReplies.h"

using nlohmann::json;

namespace harfriz {
namespace {

using Status = Leaderboards::Status;

// A callback that copies a status into `target` (which outlives the awaited routine).
Leaderboards::StatusCallback Into(Status& target) {
    // Replaces the whole status, so the target also takes over whatever else the init step
    // reported, not just success or failure.
    return [&target](Status s) { target = std::move(s); };
}

bool Ok(const Status& s) {
    return s.status == ResultStatus::Success;
}

// Drops the server's reply text and changes just the result field. It holds a reference, so `s`
// must live until the awaited request is over.
BackendClient::OnFailed Fails(Status& s) {
    return [&s](const std::string&) { s.status = ResultStatus::Faild; };
}

}  // namespace

// The road every backend operation takes: the init-data step first when `initFirst` (so that
// board names use the server's day; a failure there ends with Faild and sends nothing), then
// the request with the fields `fields` makes at that moment. `status` is Faild until a good
// reply has arrived and `take` (which reads it or keeps a value) has run without throwing; a
// request that ends without calling back never reads as a success.
engine::Routine Leaderboards::Exchange(bool initFirst, std::string type, std::function<Params()> fields,
                                       std::function<void(const json& reply)> take, Status& status) {
    status = Status{};
    if (initFirst) {
        co_await BackendClient::_GetInitData(Into(status));
        // The failed status from the init step is left in place for the caller to pass on.
        if (!Ok(status)) co_return;
    }
    // A good init step has just left Success here. Without this reset, a request that never called
    // back would be reported as done.
    status.status = ResultStatus::Faild;
    // `fields()` runs before IERestApi starts, so a board name needs the server's day by now; that
    // is what `initFirst` is for. The flags make IERestApi fetch missing init data and register
    // the device in any case, but it goes on even if that fetch fails. -1 keeps the reply out of
    // the cache. `type` is copied, not moved, because the reply callback still uses it in its log
    // line.
    co_await BackendClient::IERestApi(
        type, fields(),
        [&status, &take, &type](const json& reply) {
            // IERestApi has no catch around its success callback, so an exception from `take` has
            // to be stopped here and turned into Faild.
            try {
                // An empty `take` means that the arrival of a good reply is itself the success, as
                // for SET_SCORE.
                if (take) take(reply);
                status.status = ResultStatus::Success;
            } catch (const std::exception& e) {
                engine::Log::Error("ORVEXAPI " + type + ": cannot keep the result: " + e.what());
                status.status = ResultStatus::Faild;
            }
        },
        Fails(status), -1, true, true);
}

// ---- names ------------------------------------------------------------------------------------

std::string Leaderboards::LeaderboardTagMaker(const std::string& tag, LeaderboardType type) {
    // The `harfriz::` prefix is needed because this member hides the free function of the same
    // name. Until the init data has arrived, serverTime() runs on the local clock, so a name made
    // early may belong to another day than the server's; the routines below wait for the init step
    // first.
    return harfriz::LeaderboardTagMaker(tag, type, CalendarOf(BackendClient::serverTime()));
}
std::string Leaderboards::WeekId() {
    return harfriz::WeekId(CalendarOf(BackendClient::serverTime()));
}
std::string Leaderboards::PrevWeekId() {
    return harfriz::PrevWeekId(CalendarOf(BackendClient::serverTime()));
}
std::string Leaderboards::MonthId() {
    return harfriz::MonthId(CalendarOf(BackendClient::serverTime()));
}
std::string Leaderboards::PrevMonthId() {
    return harfriz::PrevMonthId(CalendarOf(BackendClient::serverTime()));
}
std::string Leaderboards::TenDayId() {
    return harfriz::TenDayId(CalendarOf(BackendClient::serverTime()));
}
std::string Leaderboards::PrevTenDayId() {
    return harfriz::PrevTenDayId(CalendarOf(BackendClient::serverTime()));
}

// ---- public entry points ----------------------------------------------------------------------

void Leaderboards::GetLeaderboard(std::string tag, LeaderboardType type,
                                  std::function<void(LeaderboardResult)> result) {
    // The routine runs on the ORVEXAPI behaviour, whose object is kept across scene loads, not on
    // an object of the calling scene. The arguments are moved into the routine because it goes on
    // after this call has returned.
    ORVEXAPI* api = ORVEXAPI::instance();
    api->StartRoutine(_GetLeaderboard(std::move(tag), type, std::move(result)));
}

void Leaderboards::SetScore(std::string tag, int score, LeaderboardType type, ScoreMode addMode,
                            StatusCallback status) {
    // The short form sends 0 for both meta values.
    SetScore(std::move(tag), score, 0, 0, type, addMode, std::move(status));
}

void Leaderboards::SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type,
                            ScoreMode addMode, StatusCallback status) {
    ORVEXAPI* api = ORVEXAPI::instance();
    api->StartRoutine(_SetScore(std::move(tag), score, meta1, meta2, type, addMode, std::move(status)));
}

void Leaderboards::MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                                   LeaderboardType, StatusCallback result) {
    ORVEXAPI* api = ORVEXAPI::instance();
    api->StartRoutine(
        _MoveLeaderboard(std::move(fromLeaderboard), std::move(toLeaderboard), score, std::move(result)));
}

void Leaderboards::Match(int opponentCount, std::function<void(MatchResult)> result) {
    ORVEXAPI* api = ORVEXAPI::instance();
    api->StartRoutine(IEMatch(opponentCount, std::move(result)));
}

void Leaderboards::SetNickname(std::string newNickname, StatusCallback result) {
    ORVEXAPI* api = ORVEXAPI::instance();
    api->StartRoutine(_SetNickname(std::move(newNickname), std::move(result)));
}

void Leaderboards::SetPublicObject(std::string str, StatusCallback status) {
    ORVEXAPI* api = ORVEXAPI::instance();
    api->StartRoutine(_SetPublicObject(std::move(str), std::move(status)));
}

void Leaderboards::GetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result) {
    ORVEXAPI* api = ORVEXAPI::instance();
    api->StartRoutine(IEGetLeaderboardId(std::move(tag), type, std::move(result)));
}

// ---- routines ---------------------------------------------------------------------------------

engine::Routine Leaderboards::_GetLeaderboard(std::string tag, LeaderboardType type,
                                              std::function<void(LeaderboardResult)> result) {
    // Lives in this routine's frame, so the callbacks may hold references to it while Exchange is
    // awaited.
    LeaderboardResult board;
    co_await Exchange(
        true, "GET_LEADERBOARD",
        [&] {
            // Built inside the callback so that serverTime() is read after the init step. On day
            // 38 of 2025, tag "main" with the week type gives "week_main_2025_5".
            return Params{{"tag", LeaderboardTagMaker(tag, type)}};
        },
        [&board](const json& reply) {
            std::string fault;
            auto rows = ReadLeaderboardRows(reply, &fault);
            // Throwing makes Exchange log the fault and set Faild. The rows are assigned after
            // this check, so a malformed board reaches the caller with no rows.
            if (!fault.empty()) throw std::runtime_error("the board reply is malformed: " + fault);
            board.rows = std::move(rows);
        },
        board.status);
    // Reached after a failure too, so the receiver must look at the status before using the rows.
    if (result) result(std::move(board));
}

engine::Routine Leaderboards::_SetScore(std::string tag, int score, int meta1, int meta2,
                                        LeaderboardType type, ScoreMode addMode, StatusCallback status) {
    Status st;
    co_await Exchange(
        true, "SET_SCORE",
        [&] {
            Params fields;
            // Made after the init step, so a score sent just after midnight counts for the
            // server's day, not the device's.
            fields["tag"] = LeaderboardTagMaker(tag, type);
            fields["score"] = score;
            fields["meta1"] = meta1;
            fields["meta2"] = meta2;
            fields["mode"] = ScoreModeName(addMode);
            return fields;
        },
        nullptr, st);
    if (status) status(std::move(st));
}

engine::Routine Leaderboards::_MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard,
                                               int score, StatusCallback result) {
    Status st;
    co_await Exchange(
        true, "MOVE_LEADERBOARED",  // kept on purpose: the server's name for the request
        [&] {
            // Both names are sent exactly as given, with no type or period added, so the caller
            // passes full board names. A failed init step still ends the move before anything is
            // sent.
            Params fields;
            fields["fromLeaderboard"] = fromLeaderboard;
            fields["toLeaderboard"] = toLeaderboard;
            fields["score"] = score;
            return fields;
        },
        nullptr, st);
    if (result) result(std::move(st));
}

engine::Routine Leaderboards::IEMatch(int opponentCount, std::function<void(MatchResult)> result) {
    MatchResult match;
    // No board name is involved, so the server's day is not needed before the fields are made. The
    // status goes straight into the result that carries the opponents.
    co_await Exchange(
        false, "MATCH",
        [&] {
            return Params{{"opponentCount", opponentCount}};
        },
        [&match](const json& reply) { match.opponents = ReadOpponents(reply); }, match.status);
    if (result) result(std::move(match));
}

engine::Routine Leaderboards::_SetNickname(std::string newNickname, StatusCallback result) {
    Status st;
    // The name is stored once the server has accepted it, under the key that
    // BackendClient::nickname() reads, so a refused name leaves the old one in place. If storing
    // throws, the caller gets Faild although the server already has the new name.
    co_await Exchange(
        false, "SET_NICKNAME",
        [&] {
            return Params{{"newNickname", newNickname}};
        },
        [&newNickname](const json&) { SaveStore::SetString("orvex.nickname", newNickname); }, st);
    if (result) result(std::move(st));
}

engine::Routine Leaderboards::_SetPublicObject(std::string str, StatusCallback status) {
    Status st;
    co_await Exchange(
        false, "SET_PUBLIC_OBJECT",
        [&] {
            // Copied, not moved: the same text is needed again when the reply arrives.
            return Params{{"data", str}};
        },
        [&str](const json&) {
            // The local copy changes after a good reply, so a failed request leaves the previous
            // text in Prefs.
            engine::Prefs::SetString("orvex.publicObject", str);
            engine::Prefs::Save();
        },
        st);
    if (status) status(std::move(st));
}

engine::Routine Leaderboards::IEGetLeaderboardId(std::string tag, LeaderboardType type,
                                                 StatusCallback result) {
    Status st;
    // The id is worked out on the device; the server is asked just for its clock, and not even
    // that once the init data has arrived. If this step fails, its status goes to the caller
    // unchanged.
    co_await BackendClient::_GetInitData(Into(st));
    if (Ok(st)) {
        try {
            // The id is passed on as decimal text and may be negative, since the hash is read as
            // signed. A tag that is not UTF-8 makes the hash throw, which ends as Faild.
            st.data = std::to_string(LeaderboardHash(LeaderboardTagMaker(tag, type)));
        } catch (const std::invalid_argument& e) {
            engine::Log::Error(std::string("ORVEXAPI: ") + e.what());
            st.status = ResultStatus::Faild;
        }
    }
    if (result) result(std::move(st));
}

}  // namespace harfriz
