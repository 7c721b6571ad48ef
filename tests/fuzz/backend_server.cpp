// The backend stand-in's request reader: everything of a request that reaches the server (its
// Content-Type, its body, its query) gets a JSON object back with 200, 400 or 401, never
// another status, an exception or a crash; a 200 carries the fields the game's client reads.
//
// Input: a first byte, then
//   odd first byte:  the envelope as JSON text; "@KEY@", "@TOKEN@" and "@TOKEN2@" stand for the
//                    API key and the login tokens of two accounts registered beforehand, and
//                    the target sends it as the client does (Base64 in a form field);
//   even first byte: "CONTENT-TYPE\nQUERY\nBODY" sent as they stand.
// Each input meets a fresh server (in memory) with those two accounts and one board row.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "core/BackendServer.h"
#include "engine/platform/Hash.h"
#include "engine/services/Http.h"
#include "store/OrvexReplies.h"

namespace {

using harfriz::server::BackendServer;
using nlohmann::json;

constexpr const char* kKey = "0123456789ABCDEF0123456789ABC";
constexpr const char* kFormType = "application/x-www-form-urlencoded";

BackendServer::Answer Send(BackendServer& server, const json& envelope) {
    return server.Respond(kFormType,
                          "inputParams=" + engine::FormEncode(engine::Base64Encode(envelope.dump())), {});
}

std::string Register(BackendServer& server, const char* device) {
    auto a = Send(server, {{"nickname", "n"},
                           {"deviceUniqueID", device},
                           {"type", "REGISTER"},
                           {"apikey", kKey},
                           {"loginToken", "NONE"},
                           {"pakageName", "p"}});
    if (a.status != 200) std::abort();
    return json::parse(a.body).at("loginToken").get<std::string>();
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Scratch();
    if (size == 0) return 0;
    BackendServer server(harfriz::server::ServerOptions{":memory:", kKey, 0});
    std::string token = Register(server, "d1");
    std::string token2 = Register(server, "d2");
    if (Send(server, {{"tag", "all_main_0"},
                      {"score", 50},
                      {"meta1", 1},
                      {"meta2", 2},
                      {"mode", "Override"},
                      {"type", "SET_SCORE"},
                      {"apikey", kKey},
                      {"loginToken", token2},
                      {"pakageName", "p"}})
            .status != 200)
        std::abort();

    std::string rest = fuzz::Text(data + 1, size - 1);
    BackendServer::Answer a;
    if (data[0] & 1) {
        ReplaceAll(rest, "@KEY@", kKey);
        ReplaceAll(rest, "@TOKEN2@", token2);
        ReplaceAll(rest, "@TOKEN@", token);
        a = server.Respond(kFormType, "inputParams=" + engine::FormEncode(engine::Base64Encode(rest)), {});
    } else {
        size_t first = rest.find('\n');
        size_t second = first == std::string::npos ? std::string::npos : rest.find('\n', first + 1);
        std::string contentType = rest.substr(0, first);
        std::string query = first == std::string::npos ? "" : rest.substr(first + 1, second - first - 1);
        std::string body = second == std::string::npos ? "" : rest.substr(second + 1);
        // The HTTP library's reading of a query, as it hands it to the handler.
        httplib::Params params;
        httplib::detail::parse_query_text(query, params);
        a = server.Respond(contentType, body, params);
    }

    if (a.status != 200 && a.status != 400 && a.status != 401) std::abort();
    json reply = json::parse(a.body, nullptr, false);
    if (!reply.is_object()) std::abort();
    if (a.status != 200) return 0;
    const std::string& type = a.exchange.type;
    if (type == "GET_INIT_DATA" && !harfriz::ReadServerNow(reply)) std::abort();
    if (type == "REGISTER" && !harfriz::ReadLoginToken(reply)) std::abort();
    if (type == "GET_LEADERBOARD" && harfriz::ReadLeaderboardRows(reply).size() != reply.at("data").size())
        std::abort();
    if (type == "MATCH" && harfriz::ReadOpponents(reply).size() != reply.at("data").size()) std::abort();
    return 0;
}
