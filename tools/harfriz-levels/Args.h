// Command-line pieces shared by the harfriz-levels commands: reading a file whole and the
// options FILE [--chapter C [--level L]] [--seed S | --seeds N] [--json], with a plain-words
// problem for anything else.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace harfriz::levels {

constexpr int kBadData = 1;
constexpr int kUsage = 2;

struct Args {
    std::string file;
    std::optional<int> chapter, level;  // 1-based, as authors count
    std::optional<int> seed, seeds;
    bool json = false;
};

// `allowed` names the options the command takes ("--chapter", "--seeds", ...); --level
// needs --chapter. Returns the problem, or nothing when fine.
std::optional<std::string> ParseArgs(const std::vector<std::string>& argv,
                                     const std::set<std::string>& allowed, const std::string& command,
                                     Args& out);

// The whole level file; throws engine::InputFileError (a folder, a pipe, a device, a file over
// engine::kLevelFileLimit, or unreadable) with a message that names the file.
std::string ReadWholeFile(const std::string& path);

}  // namespace harfriz::levels
