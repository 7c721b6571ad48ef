/*
 * Resolves a setting's key to text and converts that text to the type the caller asks for. Lookup
 * asks Override first (values from Set, then the environment) and only then the parsed settings
 * file, which EnsureDefaultFile reads on demand. The typed getters trim and parse the text anew on
 * each call, so a bad value surfaces when it is read, not when it is stored. Both maps and the
 * loaded flag live in one SettingsState per engine and are read and changed under its mutex.
 */
#include "engine/platform/Settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/AppIdentity.h"
#include "engine/core/Context.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct SettingsState {
    // Recursive because Lookup holds it while EnsureDefaultFile searches for the asset: a call
    // back into Override from there locks it again on the same thread, which a plain mutex does
    // not allow.
    std::recursive_mutex mu;
    bool fileLoaded = false;
    std::map<std::string, std::string> file;
    std::map<std::string, std::string> explicitValues;

    // Moves the layers out of another state. scoped_lock takes both mutexes without risk of
    // deadlock, and the exchanges leave `before` empty and unloaded, so a later lookup there would
    // read the default file again.
    void TakeOver(SettingsState& before) {
        std::scoped_lock lock(mu, before.mu);
        fileLoaded = std::exchange(before.fileLoaded, false);
        file = std::exchange(before.file, {});
        explicitValues = std::exchange(before.explicitValues, {});
    }
};
SettingsState& State() {
    return EngineState<SettingsState>();
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    // For "  on \n", b is 2 and e is 3, so two characters are kept: "on". Text of blanks alone has
    // already returned "", which the bool and number getters treat as unset.
    return s.substr(b, e - b + 1);
}

// Error messages put values in through here, so that a secret key's text is replaced by
// "(hidden)".
std::string Shown(const std::string& key, const std::string& value) {
    return Settings::IsSecretKey(key) ? std::string("(hidden)") : "'" + value + "'";
}

std::map<std::string, std::string> ParseFile(const fs::path& file) {
    std::string text;
    try {
        text = ReadInputFile(file, kSmallTextLimit);
    } catch (const InputFileError& e) {
        throw std::runtime_error(std::string("settings file ") + e.what());
    }
    nlohmann::json j;
    try {
        j = ParseJsonText(text);
    } catch (const JsonTextError& e) {
        throw std::runtime_error("settings file " + file.string() + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object())
        throw std::runtime_error("settings file " + file.string() + ": must be a JSON object of settings");
    // Only one level is read: a nested object, an array or null throws. A dotted key such as
    // "app.packageId" is therefore one flat name in the file.
    std::map<std::string, std::string> out;
    for (auto& [key, v] : j.items()) {
        if (v.is_string())
            out[key] = v.get<std::string>();
        else if (v.is_boolean())
            out[key] = v.get<bool>() ? "true" : "false";
        else if (v.is_number())
            out[key] = v.dump();  // locale-independent, round-trips
        else
            throw std::runtime_error("settings file " + file.string() + ": value of \"" + key +
                                     "\" must be a string, a number or a bool");
    }
    return out;
}

// The caller holds the lock.
void EnsureDefaultFile(SettingsState& s) {
    if (s.fileLoaded) return;
    fs::path def = Paths::FindAsset("settings.json");
    // Without the asset the layer stays empty but still counts as loaded, so the search is not
    // repeated. If ParseFile throws, the flag stays false and the next lookup that gets this far
    // tries the file again.
    if (!def.empty()) s.file = ParseFile(def);
    s.fileLoaded = true;
}

std::optional<std::string> Lookup(const std::string& key) {
    // A key found here never touches the file, so it resolves even when the default file is
    // malformed.
    if (auto o = Settings::Override(key)) return o;
    auto& s = State();
    std::lock_guard lock(s.mu);
    EnsureDefaultFile(s);
    if (auto it = s.file.find(key); it != s.file.end()) return it->second;
    return std::nullopt;
}

}  // namespace

void Settings::LoadFile(const fs::path& file) {
    // Parsed before the lock is taken and into a separate map: a bad file throws here and leaves
    // the current layer as it was.
    auto parsed = ParseFile(file);
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.file = std::move(parsed);
    s.fileLoaded = true;
}

void Settings::Set(const std::string& key, const std::string& value) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.explicitValues[key] = value;
}

// "app.packageId" becomes the prefix followed by "APP_PACKAGEID". Keys that differ only in case,
// or in '.' against '-', share one variable.
std::string Settings::EnvironmentName(const std::string& key) {
    std::string name = TheAppIdentity().environmentPrefix;
    for (char c : key) {
        if (c == '.' || c == '-')
            name += '_';
        else
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

std::optional<std::string> Settings::Override(const std::string& key) {
    {
        auto& s = State();
        std::lock_guard lock(s.mu);
        if (auto it = s.explicitValues.find(key); it != s.explicitValues.end()) return it->second;
    }
    // A variable that is set but empty still counts as a value and hides the file layer: GetString
    // then returns "", while the bool and number getters return their default.
    if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
    return std::nullopt;
}

std::string Settings::GetString(const std::string& key, const std::string& def) {
    auto v = Lookup(key);
    return v ? *v : def;
}

bool Settings::GetBool(const std::string& key, bool def) {
    auto v = Lookup(key);
    if (!v) return def;
    std::string t = Lower(Trim(*v));
    if (t.empty()) return def;
    if (t == "1" || t == "true" || t == "yes" || t == "on") return true;
    if (t == "0" || t == "false" || t == "no" || t == "off") return false;
    throw std::runtime_error("setting \"" + key + "\" is not a yes/no value: " + Shown(key, *v));
}

int Settings::GetInt(const std::string& key, int def) {
    auto v = Lookup(key);
    if (!v) return def;
    std::string t = Trim(*v);
    if (t.empty()) return def;
    // from_chars accepts a leading '-' but not a '+', so one '+' is stepped over: "+5" parses as
    // 5.
    const char* b = t.data() + (t[0] == '+' ? 1 : 0);
    int out = 0;
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), out);
    // The whole text must be used up: "12px" stops at 'p' and throws, as does 3000000000, which
    // overflows a 32-bit int. A JSON 5.0 is stored as "5.0" and throws here too.
    if (ec != std::errc() || p != t.data() + t.size())
        throw std::runtime_error("setting \"" + key + "\" is not a whole number in range: " + Shown(key, *v));
    return out;
}

double Settings::GetDouble(const std::string& key, double def) {
    auto v = Lookup(key);
    if (!v) return def;
    std::string t = Trim(*v);
    if (t.empty()) return def;
    const char* b = t.data() + (t[0] == '+' ? 1 : 0);
    double out = 0;
    // from_chars ignores the locale, so the decimal sign is '.' on every system; "1e3" gives 1000.
    auto [p, ec] = std::from_chars(b, t.data() + t.size(), out);
    if (ec != std::errc() || p != t.data() + t.size())
        throw std::runtime_error("setting \"" + key + "\" is not a number: " + Shown(key, *v));
    return out;
}

void Settings::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.file.clear();
    s.explicitValues.clear();
    s.fileLoaded = false;
}

bool Settings::IsSecretKey(const std::string& key) {
    std::string k = Lower(key);
    // Matches anywhere in the name, so "keyboard.layout" counts as secret as well as "apiToken".
    for (const char* word : {"key", "secret", "token", "password"})
        if (k.find(word) != std::string::npos) return true;
    return false;
}

std::string PackageIdentifier() {
    return Settings::GetString("app.packageId", TheAppIdentity().packageId);
}

}  // namespace engine
