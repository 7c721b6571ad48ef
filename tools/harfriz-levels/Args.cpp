/*
 * Turns a command's arguments into an Args and loads the level file they name. ParseArgs walks the
 * arguments once, left to right, and returns at the first problem, so `out` may be partly filled
 * when text comes back. Rules that tie options together wait until after the loop, which lets the
 * options and FILE come in any order.
 */
#include "Args.h"

#include <charconv>

#include "engine/platform/InputFile.h"

namespace harfriz::levels {

namespace {

std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The second test refuses leftovers: "12x" parses as 12 but stops at the x. Empty text and
    // numbers too large for int fail through ec.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<std::string> ParseArgs(const std::vector<std::string>& argv,
                                     const std::set<std::string>& allowed, const std::string& command,
                                     Args& out) {
    for (size_t i = 0; i < argv.size(); ++i) {
        std::string a = argv[i], value;
        bool hasValue = false;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasValue = true;
        }
        if (a.rfind("--", 0) == 0 && !allowed.count(a)) return "unknown option " + argv[i];
        if (a == "--json") {
            if (hasValue) return "--json takes no value";
            out.json = true;
            continue;
        }
        if (a.rfind("--", 0) == 0) {
            if (!hasValue) {
                if (i + 1 >= argv.size()) return a + " needs a value";
                // Takes the next argument whatever it looks like: in "--chapter --json" the value
                // is "--json", which ParseInt then refuses.
                value = argv[++i];
            }
            std::optional<int> v = ParseInt(value);
            const bool positive = a != "--seed";
            // Only --seed may be zero or negative; callers subtract 1 from the chapter and level
            // to get an index.
            if (!v || (positive && *v < 1))
                return a + " needs a whole number" + (positive ? " from 1 on" : "") + ", not \"" + value +
                       "\"";
            (a == "--chapter" ? out.chapter
             : a == "--level" ? out.level
             : a == "--seed"  ? out.seed
                              : out.seeds) = v;
            continue;
        }
        if (!out.file.empty())
            return command + " takes one FILE (got \"" + out.file + "\" and \"" + a + "\")";
        out.file = a;
    }
    if (out.file.empty()) return command + " needs a FILE";
    if (out.level && !out.chapter) return "--level needs --chapter";
    return std::nullopt;
}

std::string ReadWholeFile(const std::string& path) {
    return engine::ReadInputFile(path, engine::kLevelFileLimit);
}

}  // namespace harfriz::levels
