/*
 * Looks up display texts by key in per-language tables and fills in their arguments and digits. A
 * lookup reads the language setting, gets that language's table from a cache guarded by a mutex,
 * and returns the text or, failing that, the key. Tables are checked in full when they are parsed,
 * so Format can assume well-formed placeholders in table texts. Settings are read again on each
 * call, so a changed language or digit style takes effect at the next lookup.
 */
#include "text/Strings.h"

#include <cctype>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace harfriz {

namespace {

// Needs at least one dot, none at either end and no two in a row. Only the first character must be
// lower case, so "daily.day3Title" passes while "Home.play" and "home" do not.
bool KeyIsWellFormed(std::string_view key) {
    // lower-case dotted words: "home.play", "daily.day3Title"
    if (key.empty() || key.front() == '.' || key.back() == '.' || key.find('.') == std::string_view::npos)
        return false;
    if (!std::islower(static_cast<unsigned char>(key.front()))) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(key[i]);
        if (c == '.') {
            // Reading the next character is within bounds because a key ending in a dot was
            // refused above.
            if (key[i + 1] == '.') return false;
            continue;
        }
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

// "" when every brace of the text is part of a placeholder "{n}", else the problem.
std::string PlaceholderProblem(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') return "has a '}' without its '{'";
        if (text[i] != '{') continue;
        size_t j = i + 1;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j == i + 1 || j >= text.size() || text[j] != '}')
            return "has a '{' that is not a placeholder {0}, {1}, ...";
        // Jumps to the closing brace, which the loop then steps over. A '}' met at the top of the
        // loop therefore has no opening one. "{}" fails above because it holds no digit.
        i = j;
    }
    return {};
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StringsError(path.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string AssetName(const std::string& language) {
    return "strings/" + language + ".json";
}

// Labels are set every frame in places: each problem is logged once.
void ReportOnce(const std::string& message) {
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard lock(m);
    if (reported.insert(message).second) engine::Log::Error(message);
}

// Indexed by the digit's value; each row is two bytes and a terminator, so it can be appended as a
// C string.
const char kPersianDigits[10][3] = {"\xDB\xB0", "\xDB\xB1", "\xDB\xB2", "\xDB\xB3", "\xDB\xB4",
                                    "\xDB\xB5", "\xDB\xB6", "\xDB\xB7", "\xDB\xB8", "\xDB\xB9"};

}  // namespace

// The number becomes text when the argument is built, in the digit style set at that moment, and
// this may throw StringsError for a bad ui.* setting.
Strings::Arg::Arg(int n) : text(Number(n)) {}
Strings::Arg::Arg(long long n) : text(Number(n)) {}

// Parses twice: once for the values, and once only to see the keys as they are written, since a
// repeated key has already vanished from the parsed object. The first pass also turns malformed
// JSON into a StringsError before the second one starts.
Strings::Table Strings::Parse(std::string_view text, const std::string& source) {
    nlohmann::json j;
    try {
        j = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& e) {
        throw StringsError(source + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw StringsError(source + ": must be a JSON object of key to text");
    // The reader keeps the last of two equal keys silently; a table with one is a mistake.
    std::set<std::string> seen;
    std::string duplicate;
    nlohmann::json keysOnly =
        nlohmann::json::parse(text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& v) {
            // Depth 1 is the top-level object, so keys of nested objects are not counted. Only the
            // first repeated key is kept for the message.
            if (depth == 1 && event == nlohmann::json::parse_event_t::key && duplicate.empty() &&
                !seen.insert(v.get<std::string>()).second)
                duplicate = v.get<std::string>();
            return true;
        });
    if (!duplicate.empty()) throw StringsError(source + ": the key \"" + duplicate + "\" appears twice");
    Table t;
    for (const auto& [key, value] : j.items()) {
        if (!KeyIsWellFormed(key))
            throw StringsError(source + ": the key \"" + key +
                               "\" is not a dotted lower-case name like \"home.play\"");
        if (!value.is_string()) throw StringsError(source + ": \"" + key + "\" must be a text");
        std::string s = value.get<std::string>();
        if (std::string p = PlaceholderProblem(s); !p.empty())
            throw StringsError(source + ": \"" + key + "\" " + p);
        t.emplace(key, std::move(s));
    }
    return t;
}

// The lock is held while the file is read, so two threads asking for the same table do not both
// parse it. The returned reference stays good because entries are never removed and a filled one
// is never replaced.
const Strings::Table& Strings::TableOf(const std::string& language) {
    static std::mutex m;
    static std::map<std::filesystem::path, std::shared_ptr<const Table>> cache;
    std::lock_guard lock(m);
    const std::string name = AssetName(language);
    std::filesystem::path path = engine::Paths::FindAsset(name);
    if (path.empty()) throw StringsError(name + ": not found among the game's assets");
    auto& slot = cache[path];
    // If reading or parsing throws, the slot stays empty and the next call tries the file again.
    if (!slot) slot = std::make_shared<const Table>(Parse(ReadFile(path), name));
    return *slot;
}

std::string Strings::Language() {
    std::string l = engine::Settings::GetString("ui.language", "fa");
    if (l.empty()) return "fa";
    if (l != "fa" && l != "en")
        throw StringsError("the setting ui.language is '" + l + "'; it takes fa or en");
    return l;
}

bool Strings::PersianDigits() {
    std::string d = engine::Settings::GetString("ui.digits", "");
    // The default follows the language, so an invalid ui.language can throw from here as well.
    if (d.empty()) return Language() == "fa";
    if (d != "persian" && d != "latin")
        throw StringsError("the setting ui.digits is '" + d + "'; it takes persian or latin");
    return d == "persian";
}

// The results are dropped; the calls are made for their exceptions. Both tables are loaded
// whatever the language, so a mistake in the unused one shows up too, and later lookups find them
// cached.
void Strings::Check() {
    Language();
    PersianDigits();
    TableOf("fa");
    TableOf("en");
}

bool Strings::Has(std::string_view key) {
    const Table& t = TableOf(Language());
    return t.find(key) != t.end();
}

std::string Strings::Get(std::string_view key) {
    std::string language = Language();
    const Table& t = TableOf(language);
    auto it = t.find(key);
    if (it != t.end()) return it->second;
    ReportOnce("missing text: no key \"" + std::string(key) + "\" in " + AssetName(language));
    return std::string(key);
}

// Copies the pattern and swaps each placeholder for its argument: "{0}/{1}" with 3 and 5 gives
// "3/5" in Latin digits. Inserted text is not scanned again, so braces inside an argument stay as
// they are.
std::string Strings::Format(std::string_view key, std::initializer_list<Arg> args) {
    std::string pattern = Get(key);
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                size_t n = std::stoul(pattern.substr(i + 1, close - i - 1));
                if (n < args.size()) {
                    out += (args.begin() + n)->text;
                    i = close;
                    continue;
                }
                // Without a matching argument the placeholder is logged and then copied as it
                // stands, so the player sees "{2}" rather than a gap.
                ReportOnce("text \"" + std::string(key) + "\" asks for {" + std::to_string(n) +
                           "} but is given " + std::to_string(args.size()) + " argument(s)");
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string Strings::Digits(std::string_view text) {
    if (!PersianDigits()) return std::string(text);
    std::string out;
    out.reserve(text.size() * 2);
    // Going byte by byte is sound in UTF-8, where the bytes of longer characters are all above the
    // ASCII range and cannot look like a digit.
    for (char c : text) {
        if (c >= '0' && c <= '9')
            out += kPersianDigits[c - '0'];
        else
            out += c;
    }
    return out;
}

std::string Strings::Number(long long n) {
    return Digits(std::to_string(n));
}

// Minutes are not split into hours: 185 seconds gives 3:05 and 3600 gives 60:00.
std::string Strings::Clock(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", seconds / 60, seconds % 60);
    return Digits(buf);
}

}  // namespace harfriz
