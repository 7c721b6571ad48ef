// The analytics events a test's engine recorded, one JSON text per event, in order.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/services/Analytics.h"

namespace harfriz_test {

inline std::vector<std::string> AnalyticsLines(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / engine::JsonLinesAnalytics::kFileName);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The line of a resource event that brings coins in.
inline std::string CoinSourceLine(int amount, const std::string& itemType, const std::string& itemId) {
    return R"({"event":"resource","flow":"source","currency":"Coin","amount":)" + std::to_string(amount) +
           R"(,"itemType":")" + itemType + R"(","itemId":")" + itemId + R"("})";
}

}  // namespace harfriz_test
