// Readers of the backend's reply objects. Reading a malformed leaderboard or match reply stops
// at the first fault and keeps what was read before it; the leaderboard's caller reports such
// a reply as a failure, so that it does not pass for an empty board.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/OrvexTypes.h"
#include "store/ServerClock.h"

namespace harfriz {

// The owner id when the reply has no integer "account_id".
inline constexpr int kNoOwner = -1000;

// "GET_LEADERBOARD": the rows of "data" in order, one per "account_id" (the first occurrence
// wins), marked as the owner's when their id is the top-level "account_id"; a row needs
// integer "account_id", "rank" and "score", takes "meta1"/"meta2" as 0 and the texts as
// empty when absent; then sorted by score, highest first, equal scores in reply order. With
// no top-level "account_id" no row is the owner's. A fault (kept rows are those before it) is
// described in `fault` when given.
std::vector<LeaderboardRow> ReadLeaderboardRows(const nlohmann::json& reply, std::string* fault = nullptr);

// "MATCH": one opponent per element of "data" ("id", "nickname", "publicObject").
std::vector<Opponent> ReadOpponents(const nlohmann::json& reply);

// "GET_INIT_DATA": the server clock "now", or nothing when it is absent or not a date-time.
std::optional<DateTime> ReadServerNow(const nlohmann::json& reply);

// "REGISTER": the "loginToken" text, or nothing when absent, not a text or empty.
std::optional<std::string> ReadLoginToken(const nlohmann::json& reply);

}  // namespace harfriz
