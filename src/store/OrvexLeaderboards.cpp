// The leaderboard operations of ORVEXAPI: each public call starts one routine on the instance
// and calls its callback once, on the main thread, when the routine ends.
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "store/LeaderboardNames.h"
#include "store/ORVEXAPI.h"
#include "store/OrvexReplies.h"

using nlohmann::json;

namespace harfriz {
namespace {

using Status = ORVEXAPI::Status;

// A callback that copies a status into `target` (which outlives the awaited routine).
ORVEXAPI::StatusCallback Into(Status& target) {
    // Replaces the whole status, `data` included, whereas Succeeds and Fails below change just the
    // result code.
    return [&target](Status s) { target = std::move(s); };
}

bool Ok(const Status& s) { return s.status == ResultStatus::Success; }

// Request outcomes that only set the status. Callers set Faild before a request, so a request
// that ends without calling back (an error in the pipeline) never reads as a success.
ORVEXAPI::OnSuccess Succeeds(Status& s) {
    // The reply's content is ignored and `data` is left alone, so whatever the init step put there
    // still reaches the caller.
    return [&s](const json&) { s.status = ResultStatus::Success; };
}
ORVEXAPI::OnFailed Fails(Status& s) {
    // The error text is dropped here; the caller learns that the request failed, but not why.
    return [&s](const std::string&) { s.status = ResultStatus::Faild; };
}

}  // namespace

// ---- names ------------------------------------------------------------------------------------

std::string ORVEXAPI::LeaderboardTagMaker(const std::string& tag, LeaderboardType type) {
    // The harfriz:: prefix is needed: inside the class the plain name finds this member first,
    // which hides the free function with the calendar argument.
    return harfriz::LeaderboardTagMaker(tag, type, CalendarOf(serverTime()));
}
std::string ORVEXAPI::WeekId() { return harfriz::WeekId(CalendarOf(serverTime())); }
std::string ORVEXAPI::PrevWeekId() { return harfriz::PrevWeekId(CalendarOf(serverTime())); }
std::string ORVEXAPI::MonthId() { return harfriz::MonthId(CalendarOf(serverTime())); }
std::string ORVEXAPI::PrevMonthId() { return harfriz::PrevMonthId(CalendarOf(serverTime())); }
std::string ORVEXAPI::TenDayId() { return harfriz::TenDayId(CalendarOf(serverTime())); }
std::string ORVEXAPI::PrevTenDayId() { return harfriz::PrevTenDayId(CalendarOf(serverTime())); }

// ---- public entry points ----------------------------------------------------------------------

void ORVEXAPI::GetLeaderboard(std::string tag, LeaderboardType type, std::function<void(LeaderboardResult)> result) {
    // The routine's parameters are taken by value and live in its coroutine frame, so the tag and
    // the callback stay valid after this call has returned.
    ORVEXAPI* api = instance();
    api->StartRoutine(api->_GetLeaderboard(std::move(tag), type, std::move(result)));
}

void ORVEXAPI::SetScore(std::string tag, int score, LeaderboardType type, ScoreMode addMode, StatusCallback status) {
    // Both metas are still sent, as zeros: a call with score 50 makes a request with score 50,
    // meta1 0 and meta2 0.
    SetScore(std::move(tag), score, 0, 0, type, addMode, std::move(status));
}

void ORVEXAPI::SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type, ScoreMode addMode,
                        StatusCallback status) {
    ORVEXAPI* api = instance();
    api->StartRoutine(api->_SetScore(std::move(tag), score, meta1, meta2, type, addMode, std::move(status)));
}

void ORVEXAPI::MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score, LeaderboardType,
                               StatusCallback result) {
    ORVEXAPI* api = instance();
    api->StartRoutine(api->_MoveLeaderboard(std::move(fromLeaderboard), std::move(toLeaderboard), score, std::move(result)));
}

void ORVEXAPI::Match(int opponentCount, std::function<void(MatchResult)> result) {
    ORVEXAPI* api = instance();
    api->StartRoutine(api->IEMatch(opponentCount, std::move(result)));
}

void ORVEXAPI::SetNickname(std::string newNickname, StatusCallback result) {
    ORVEXAPI* api = instance();
    api->StartRoutine(api->_SetNickname(std::move(newNickname), std::move(result)));
}

void ORVEXAPI::SetPublicObject(std::string str, StatusCallback status) {
    ORVEXAPI* api = instance();
    api->StartRoutine(api->_SetPublicObject(std::move(str), std::move(status)));
}

void ORVEXAPI::GetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result) {
    ORVEXAPI* api = instance();
    api->StartRoutine(api->IEGetLeaderboardId(std::move(tag), type, std::move(result)));
}

// ---- routines ---------------------------------------------------------------------------------

engine::Routine ORVEXAPI::_GetLeaderboard(std::string tag, LeaderboardType type, std::function<void(LeaderboardResult)> result) {
    // Lives in the coroutine frame, which is kept across each co_await, so the lambdas below may
    // hold references to it.
    LeaderboardResult board;
    Status init;
    co_await _GetInitData(Into(init));
    if (!Ok(init)) {
        // Only the code is set; the `data` of the failed init status is not passed on, unlike in
        // _SetScore, which uses one status for both steps.
        board.status.status = ResultStatus::Faild;
    } else {
        Params fields;
        fields["tag"] = LeaderboardTagMaker(tag, type);  // after the init data: the server's day
        board.status.status = ResultStatus::Faild;  // until the reply arrives
        // The three closing arguments are useCacheTime, getGameData and registerFlag; the requests
        // in this file all pass the same values for them.
        co_await IERestApi(
            "GET_LEADERBOARD", std::move(fields),
            [&board](const json& reply) {
                board.status.status = ResultStatus::Success;
                board.rows = ReadLeaderboardRows(reply);
            },
            Fails(board.status), -1, true, true);
    }
    // Calling an empty std::function throws, so a caller that passes no callback is skipped here.
    if (result) result(std::move(board));
}

engine::Routine ORVEXAPI::_SetScore(std::string tag, int score, int meta1, int meta2, LeaderboardType type, ScoreMode addMode,
                                    StatusCallback status) {
    Status st;
    // The clock is set from the server by this step, so the board name must not be made before it.
    // If it fails, no request is sent and its status goes to the callback unchanged.
    co_await _GetInitData(Into(st));
    if (Ok(st)) {
        Params fields;
        fields["tag"] = LeaderboardTagMaker(tag, type);
        fields["score"] = score;
        fields["meta1"] = meta1;
        fields["meta2"] = meta2;
        fields["mode"] = ScoreModeName(addMode);
        // At this point st still reads Success from the init step, so without this reset a request
        // that never calls back would be reported as a stored score.
        st.status = ResultStatus::Faild;  // until the reply arrives
        co_await IERestApi("SET_SCORE", std::move(fields), Succeeds(st), Fails(st), -1, true, true);
    }
    if (status) status(std::move(st));
}

engine::Routine ORVEXAPI::_MoveLeaderboard(std::string fromLeaderboard, std::string toLeaderboard, int score,
                                           StatusCallback result) {
    Status st;
    co_await _GetInitData(Into(st));
    if (Ok(st)) {
        Params fields;
        fields["fromLeaderboard"] = std::move(fromLeaderboard);
        fields["toLeaderboard"] = std::move(toLeaderboard);
        fields["score"] = score;
        st.status = ResultStatus::Faild;  // until the reply arrives
        // The request type goes out with exactly this spelling, so tidying it would change the
        // request.
        co_await IERestApi("MOVE_LEADERBOARED", std::move(fields), Succeeds(st), Fails(st), -1, true, true);
    }
    if (result) result(std::move(st));
}

// Has no init step of its own: no board name is made here, so the server's day is not needed
// before the request.
engine::Routine ORVEXAPI::IEMatch(int opponentCount, std::function<void(MatchResult)> result) {
    MatchResult match;
    Params fields;
    fields["opponentCount"] = opponentCount;
    match.status.status = ResultStatus::Faild;  // until the reply arrives
    co_await IERestApi(
        "MATCH", std::move(fields),
        [&match](const json& reply) {
            match.status.status = ResultStatus::Success;
            match.opponents = ReadOpponents(reply);
        },
        Fails(match.status), -1, true, true);
    if (result) result(std::move(match));
}

engine::Routine ORVEXAPI::_SetNickname(std::string newNickname, StatusCallback result) {
    Status st;
    Params fields;
    // Copied and not moved, because the success handler below still needs the name to store it.
    fields["newNickname"] = newNickname;
    st.status = ResultStatus::Faild;  // until the reply arrives
    co_await IERestApi(
        "SET_NICKNAME", std::move(fields),
        [&st, &newNickname](const json&) {
            // The server has already answered when the name is stored locally. A storage error is
            // turned into Faild here, so that result does not prove the server refused the name.
            try {
                // This is ORVEXAPI::SetString, so the nickname goes to the save store and not to
                // engine::Prefs.
                SetString("orvex.nickname", newNickname);
                st.status = ResultStatus::Success;
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("ORVEXAPI: cannot store the new nickname: ") + e.what());
                st.status = ResultStatus::Faild;
            }
        },
        Fails(st), -1, true, true);
    if (result) result(std::move(st));
}

engine::Routine ORVEXAPI::_SetPublicObject(std::string str, StatusCallback status) {
    Status st;
    Params fields;
    // Copied for the same reason as the nickname: `str` is read again once the reply is in.
    fields["data"] = str;
    st.status = ResultStatus::Faild;  // until the reply arrives
    co_await IERestApi(
        "SET_PUBLIC_OBJECT", std::move(fields),
        [&st, &str](const json&) {
            try {
                // Goes to engine::Prefs, not the save store. Success is set only after both
                // SetString and Save have returned without throwing.
                engine::Prefs::SetString("orvex.publicObject", str);
                engine::Prefs::Save();
                st.status = ResultStatus::Success;
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("ORVEXAPI: cannot store the public object: ") + e.what());
                st.status = ResultStatus::Faild;
            }
        },
        Fails(st), -1, true, true);
    if (status) status(std::move(st));
}

engine::Routine ORVEXAPI::IEGetLeaderboardId(std::string tag, LeaderboardType type, StatusCallback result) {
    Status st;
    // Although no request follows, this step is awaited because the name hashed below depends on
    // the server's day.
    co_await _GetInitData(Into(st));
    if (Ok(st)) {
        try {
            // The hash is given as decimal text, so 1234 would become "1234". If making it throws
            // invalid_argument, the assignment does not happen and `data` keeps what the init step
            // left, with the code set to Faild.
            st.data = std::to_string(LeaderboardHash(LeaderboardTagMaker(tag, type)));
        } catch (const std::invalid_argument& e) {
            engine::Log::Error(std::string("ORVEXAPI: ") + e.what());
            st.status = ResultStatus::Faild;
        }
    }
    if (result) result(std::move(st));
}

}  // namespace harfriz
