// The backend client's reply readers: any reply text reads without an exception, the rows come
// back with one row per account, sorted by score, and a server clock that reads writes back
// the same (to the second); its log form never shows a secret.
#include <nlohmann/json.hpp>
#include <set>

#include "FuzzSupport.h"
#include "store/OrvexLog.h"
#include "store/OrvexReplies.h"
#include "store/ServerClock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::Text(data, size);
    if (auto t = harfriz::ParseDateTime(text)) {
        auto again = harfriz::ParseDateTime(harfriz::FormatDateTime(*t));
        if (!again || harfriz::FormatDateTime(*again) != harfriz::FormatDateTime(*t)) std::abort();
    }
    // The log form of any reply: the secrets never survive it.
    if (harfriz::RedactSecrets(text, {"SECRET"}).find("SECRET") != std::string::npos) std::abort();
    nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;

    auto rows = harfriz::ReadLeaderboardRows(reply);
    std::set<int> ids;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!ids.insert(rows[i].accountId).second) std::abort();
        if (i > 0 && rows[i - 1].score < rows[i].score) std::abort();
    }
    auto opponents = harfriz::ReadOpponents(reply);
    if (reply.is_object() && reply.contains("data") && reply["data"].is_array() &&
        opponents.size() > reply["data"].size())
        std::abort();
    harfriz::ReadServerNow(reply);
    if (auto token = harfriz::ReadLoginToken(reply); token && token->empty()) std::abort();
    return 0;
}
