// The game portal's replies, read from the JSON text its SDK returns. JSON keys equal the
// field names; absent keys keep the defaults. A reply that is not a JSON object, or a key of
// the wrong type, throws std::runtime_error naming the problem.
#pragma once

#include <string>

namespace harfriz {

struct ZandarConfig {
    std::string usingVPN;
    std::string minScore;
    std::string isUserLoggedIn;  // exactly "true" when the player is logged in
    std::string timeZone;        // "Asia/Tehran" selects the Persian images
    std::string scoreMultiply, scoreMultiplyVPN, minUpdateVersion, totalScore;
    int coins = 0;

    static ZandarConfig Parse(const std::string& json);
};

struct AddScoreResponse {
    bool success = false;
    std::string score;

    static AddScoreResponse Parse(const std::string& json);
};

}  // namespace harfriz
