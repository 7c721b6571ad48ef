// Log texts of backend exchanges with every secret replaced by "***": the API key, the login
// token and the base URL wherever they occur, and the values of "apikey" and "loginToken"
// fields of a JSON object (a registration reply carries a token that is not stored yet). A
// JSON object nested deeper than kMaxShownDepth is not shown at all (only its depth).
#pragma once

#include <string>
#include <vector>

namespace harfriz {

inline constexpr int kMaxShownDepth = 100;

std::string RedactSecrets(const std::string& text, const std::vector<std::string>& secrets);

}  // namespace harfriz
