// The commands of harfriz-levels; each takes the arguments after its name and returns the
// exit code (0 fine, 1 bad data or a level that cannot be won, 2 bad command line).
#pragma once

#include <string>
#include <vector>

namespace harfriz::levels {

extern const char* const kUsageText;
int Usage(const std::string& problem);

int Validate(const std::vector<std::string>& files);
int Preview(const std::vector<std::string>& args);
int Solve(const std::vector<std::string>& args);
int Stats(const std::vector<std::string>& args);

}  // namespace harfriz::levels
