// Log texts of backend exchanges with every secret replaced by "***": the API key, the login
// token and the base URL wherever they occur, and the values of "apikey" and "loginToken"
// fields of a JSON object (a registration reply carries a token that is not stored yet).
#pragma once

#include <string>
#include <vector>

namespace harfriz {

std::string RedactSecrets(const std::string& text, const std::vector<std::string>& secrets);

}  // namespace harfriz
