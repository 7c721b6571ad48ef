#include "online/ZandarConfig.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace harfriz {

namespace {

nlohmann::json Object(const std::string& json, const char* what) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error(std::string(what) + ": not a JSON object");
    return j;
}

void Read(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    // JSON null counts as absent, so out keeps its default.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
    out = it->get<std::string>();
}

}  // namespace

ZandarConfig ZandarConfig::Parse(const std::string& json) {
    nlohmann::json j = Object(json, "ZandarConfig");
    ZandarConfig c;
    Read(j, "usingVPN", c.usingVPN);
    Read(j, "minScore", c.minScore);
    Read(j, "isUserLoggedIn", c.isUserLoggedIn);
    Read(j, "timeZone", c.timeZone);
    Read(j, "scoreMultiply", c.scoreMultiply);
    Read(j, "scoreMultiplyVPN", c.scoreMultiplyVPN);
    Read(j, "minUpdateVersion", c.minUpdateVersion);
    Read(j, "totalScore", c.totalScore);
    if (auto it = j.find("coins"); it != j.end() && !it->is_null()) {
        // Rejects 5.0 as well as the text "5".
        if (!it->is_number_integer()) throw std::runtime_error("\"coins\" is not a whole number");
        c.coins = it->get<int>();
    }
    return c;
}

AddScoreResponse AddScoreResponse::Parse(const std::string& json) {
    nlohmann::json j = Object(json, "AddScoreResponse");
    AddScoreResponse r;
    if (auto it = j.find("success"); it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) throw std::runtime_error("\"success\" is not true or false");
        r.success = it->get<bool>();
    }
    Read(j, "score", r.score);
    return r;
}

}  // namespace harfriz
