#include "engine/services/Analytics.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace {

const char* FlowName(ResourceFlow f) {
    return f == ResourceFlow::Source ? "source" : "sink";
}

// Whole amounts read as whole numbers in the log ("40", not "40.000000").
std::string AmountText(float amount) {
    if (std::isfinite(amount) && amount == std::trunc(amount) && std::fabs(amount) < 1e9f)
        return std::to_string(static_cast<long long>(amount));
    nlohmann::json j = amount;
    return j.dump();
}

}  // namespace

void JsonLinesAnalytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    Log::Info("analytics: started, events go to " + (Paths::DataFolder() / kFileName).string());
}

void JsonLinesAnalytics::ResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                       const std::string& itemType, const std::string& itemId) {
    nlohmann::ordered_json j;
    j["event"] = "resource";
    j["flow"] = FlowName(flow);
    j["currency"] = currency;
    if (std::isfinite(amount) && amount == std::trunc(amount) && std::fabs(amount) < 1e9f)
        j["amount"] = static_cast<long long>(amount);
    else
        j["amount"] = amount;
    j["itemType"] = itemType;
    j["itemId"] = itemId;
    Append(j.dump(), std::string("resource ") + FlowName(flow) + " " + currency + " " + AmountText(amount) +
                         " " + itemType + " " + itemId);
}

void JsonLinesAnalytics::BusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                       const std::string& itemId, const std::string& cartType) {
    nlohmann::ordered_json j;
    j["event"] = "business";
    j["currency"] = currency;
    j["amount"] = amount;
    j["itemType"] = itemType;
    j["itemId"] = itemId;
    j["cartType"] = cartType;
    Append(j.dump(), "business " + currency + " " + std::to_string(amount) + " " + itemType + " " + itemId +
                         " " + cartType);
}

void JsonLinesAnalytics::DesignEvent(const std::string& eventId) {
    nlohmann::ordered_json j;
    j["event"] = "design";
    j["eventId"] = eventId;
    Append(j.dump(), "design " + eventId);
}

void JsonLinesAnalytics::Append(const std::string& jsonLine, const std::string& logLine) {
    Log::Info("analytics: " + logLine);
    // Text from outside (an item id) cannot break a line: the JSON writer escapes newlines.
    const auto path = Paths::DataFolder() / kFileName;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << jsonLine << '\n';
    out.flush();
    if (!out) Log::Warning("analytics: could not append to " + path.string());
}

}  // namespace engine
