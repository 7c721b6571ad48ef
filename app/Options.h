// Command-line options of the desktop game.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Calendar.h"

namespace harfriz::app {

struct Options {
    bool help = false;
    bool headless = false;
    bool verbose = false;  // echo the log to the terminal too (it always goes to the log file)
    int frames = -1;       // < 0: run until the window closes
    std::string screenshot;
    std::string dataDir;
    std::string assetsDir;
    std::string settingsFile;
    std::optional<int> chapter;  // 1-based on the command line
    std::optional<int> level;
    int autoplay = -1;
    bool fullscreen = false;
    bool software = false;
    int width = 0, height = 0;
    std::optional<engine::Date> today;  // --today: the day the game takes as today
    std::string renderLines;            // a text file whose lines are drawn to PNGs in renderOut
    std::string renderOut;
    int textSize = 48;
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value
    std::vector<std::string> presses;  // --press: buttons (object names or paths) pressed in turn
    std::optional<int> seed;           // --seed: the random generator's state before the first scene
};

// Parses argv; on a bad option returns nullopt and sets `error` to a message for the user.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();

// The options a web page's address may give ("?autoplay=1&seed=7"): autoplay, chapter, level,
// seed, today and software, each as the command-line option of that name. Any other key of the
// query is ignored (links pick up keys of their own); a known key with a bad value is an error.
// The returned arguments go through ParseOptions like a command line.
std::optional<std::vector<std::string>> ArgsFromQuery(const std::string& query, std::string& error);

}  // namespace harfriz::app
