/*
 * Turns the words of a command line, or the query of a web page's address, into one Options value.
 * ParseOptions walks the arguments once, filling a fresh Options, and then checks the combinations
 * that only the whole line can show. ArgsFromQuery comes before it when there is a query: it only
 * picks keys and checks characters, and leaves ranges and dates to ParseOptions. Both report
 * failure as nullopt plus a bare message in error, to which the caller adds the program's name and
 * the line break.
 */
#include "Options.h"

#include <charconv>

namespace harfriz::app {

namespace {
// The whole string must be one decimal number within lo and hi, both included. from_chars skips no
// spaces and takes no plus sign, and stops at the first odd character, so "12a" leaves p short of
// the end and is refused, as are an empty string and a number too big for int. out changes only on
// success.
bool ParseInt(const std::string& s, int lo, int hi, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

// Kept in step by hand with the chain in ParseOptions; the 48 px given here repeats the initial
// value of Options::textSize.
const char* UsageText() {
    return "usage: harfriz [options]\n"
           "  --help                 show this text\n"
           "  --data-dir DIR         keep the save store and preferences in DIR\n"
           "  --assets DIR           look for assets in DIR first\n"
           "  --settings FILE        read build and run settings from FILE\n"
           "  --set KEY=VALUE        override one setting (repeatable)\n"
           "  --chapter C --level L  open level L of chapter C directly (1-based)\n"
           "  --autoplay N           play the next N levels like a player and print one line per level\n"
           "  --headless             run without a window (with --frames or --autoplay)\n"
           "  --frames N             stop after N frames\n"
           "  --verbose              echo the log to the terminal too (it is always written to\n"
           "                         harfriz.log in the data folder)\n"
           "  --screenshot PATH      save the window's last frame as PNG (with --frames)\n"
           "  --size WxH             window size in pixels (default: the largest 9:16 window that\n"
           "                         fits the screen, or the size and place the window had last)\n"
           "  --fullscreen           start in fullscreen (Alt+Return toggles)\n"
           "  --software             use the software renderer\n"
           "  --today YYYY-MM-DD     take that day as today (daily gift, reminders)\n"
           "  --seed N               seed the random generator, so the chunk order and the boards\n"
           "                         of a run repeat (with --chapter and --level: to look at one)\n"
           "  --press NAME           press the button of that object (a name or a path such as\n"
           "                         WindowCanvas/InviteWindow/Panel/Sms) once it is on screen\n"
           "                         and its window has started, half a second after the previous\n"
           "                         press (repeatable, in order; none once the game has quit, as\n"
           "                         after --autoplay; with --frames and --screenshot it opens a\n"
           "                         page to look at)\n"
           "  --render-lines FILE --out DIR [--text-size PX]\n"
           "                         draw each line of FILE as the game's labels do into\n"
           "                         DIR/00001.png, 00002.png, ... (default 48 px) and exit\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as an option. It is taken whatever it looks like: "--out --help" names a folder
        // "--help". The reference a still means the option itself after the move, which the
        // messages rely on.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](int lo, int hi, int& out) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, lo, hi, out)) {
                error = a + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not '" + v + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line still ends in an error
            // instead of the help text.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--frames") {
            // 0 is a real count and differs from the initial -1, which means no limit was given.
            if (!number(0, 100000000, o.frames)) return std::nullopt;
        } else if (a == "--autoplay") {
            if (!number(1, 100000, o.autoplay)) return std::nullopt;
        } else if (a == "--chapter") {
            int v;
            if (!number(1, 100000, v)) return std::nullopt;
            o.chapter = v;
        } else if (a == "--level") {
            int v;
            if (!number(1, 100000, v)) return std::nullopt;
            o.level = v;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--today") {
            std::string v;
            if (!value(v)) return std::nullopt;
            // An unreadable date leaves today empty, the same state as no --today at all, so it
            // has to be caught here.
            o.today = engine::Date::ParseIso(v);
            if (!o.today) {
                error = "--today takes a date as YYYY-MM-DD, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            int v;
            if (!number(0, 2147483647, v)) return std::nullopt;
            o.seed = v;
        } else if (a == "--press") {
            std::string v;
            if (!value(v)) return std::nullopt;
            // Added in the order given, since the buttons are pressed in that order; a repeated
            // name is pressed again.
            o.presses.push_back(v);
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) return std::nullopt;
        } else if (a == "--render-lines") {
            if (!value(o.renderLines)) return std::nullopt;
        } else if (a == "--out") {
            if (!value(o.renderOut)) return std::nullopt;
        } else if (a == "--text-size") {
            if (!number(4, 1000, o.textSize)) return std::nullopt;
        } else if (a == "--set") {
            std::string kv;
            if (!value(kv)) return std::nullopt;
            size_t eq = kv.find('=');
            // The first '=' splits the pair: "a=b=c" sets a to "b=c", and "a=" sets a to an empty
            // value. Only a missing '=' or an empty key is refused.
            if (eq == std::string::npos || eq == 0) {
                error = "--set takes KEY=VALUE, not '" + kv + "'";
                return std::nullopt;
            }
            o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            // For "800x600" x is 3, giving 800 and 600. "800x" fails on its empty height and
            // "800x600x2" on the text left after 600. A width already stored when the height fails
            // does no harm, as o is dropped with the return.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), 100, 8192, o.width) ||
                !ParseInt(v.substr(x + 1), 100, 8192, o.height)) {
                error = "--size takes WIDTHxHEIGHT in pixels (100 to 8192), not '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // The pairs are checked after the loop so that options may come in any order. Run reads the
    // level whenever a chapter is set, so one must not get through without the other.
    if (o.chapter.has_value() != o.level.has_value()) {
        error = "--chapter and --level go together";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs a window; leave out --headless";
        return std::nullopt;
    }
    // Without a window and with nothing to stop it, a run would show nothing and never end.
    if (o.headless && o.frames < 0 && o.autoplay < 0) {
        error = "--headless needs --frames N or --autoplay N";
        return std::nullopt;
    }
    if (o.renderLines.empty() != o.renderOut.empty()) {
        error = "--render-lines and --out go together";
        return std::nullopt;
    }
    // The picture is taken when the run ends, so a run with no frame count gets 60 frames, one
    // second at 1/60 s each. An explicit --frames 0 is kept.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 60;
    return o;
}

std::optional<std::vector<std::string>> ArgsFromQuery(const std::string& query, std::string& error) {
    static const char* const kWithValue[] = {"autoplay", "chapter", "level", "seed", "today"};
    std::vector<std::string> args;
    size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        // Past the last pair this lands beyond the query's size, which ends the loop. An empty
        // pair, as in "a=1&&b=2", has an empty key and adds nothing.
        start = end + 1;
        const size_t eq = pair.find('=');
        // Without '=' eq is npos and substr returns the whole pair, so a bare "software" is a key
        // too.
        const std::string key = pair.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (key == "software") {
            args.push_back("--software");
            continue;
        }
        for (const char* k : kWithValue) {
            if (key != k) continue;
            // Numbers and dates only: nothing to unescape.
            for (char c : value) {
                // Only the characters are checked: "level=1-2" or an empty value passes here and
                // is refused by ParseOptions.
                if ((c < '0' || c > '9') && c != '-') {
                    error = "the page address gives " + key + " the value '" + value +
                            "'; it takes a number" + (key == "today" ? " or a date as YYYY-MM-DD" : "");
                    return std::nullopt;
                }
            }
            // "seed=7" becomes the two arguments "--seed" and "7". A key given twice is added
            // twice, and the later one wins in ParseOptions.
            args.push_back("--" + key);
            args.push_back(value);
        }
    }
    return args;
}

}  // namespace harfriz::app
