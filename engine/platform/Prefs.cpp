/*
 * Keeps typed key-value preferences in memory and writes the whole map to one JSON file when it
 * changes. The public calls, apart from Load, reach the values through Loaded, which reads the
 * file first if none was read yet or the data folder has moved. Changes then go through
 * WriteThrough, which notes a failure in the unsaved flag so that a later change tries again. A
 * file that cannot be used is moved aside and the map starts empty.
 */
#include "engine/platform/Prefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Paths.h"
#include "engine/platform/StorageFailures.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
    bool loaded = false;
    bool unsaved = false;  // the last write failed: the next change must write even if equal
    fs::path folder;       // the data folder the values were read from
    std::map<std::string, Value> values;

    // The other state falls back to its defaults, with loaded false, so using it again would read
    // the file afresh.
    void TakeOver(PrefsState& before) { *this = std::exchange(before, {}); }
};
PrefsState& State() {
    return EngineState<PrefsState>();
}

constexpr const char* kFileName = "prefs.json";

// Marks bad content, as opposed to a failed read, so that LoadFrom can log the two differently.
struct CorruptPrefs : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// All or nothing: one bad entry throws and no value of the file is kept. Serialise writes the form
// accepted here, so a change to one needs the same change in the other.
std::map<std::string, Value> Parse(const std::string& text) {
    nlohmann::json j;
    try {
        j = ParseJsonText(text);
    } catch (const JsonTextError& e) {
        throw CorruptPrefs(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!j.is_object()) throw CorruptPrefs("not a JSON object");
    std::map<std::string, Value> out;
    for (auto& [key, entry] : j.items()) {
        // The single member's name is the type, so {"int": 5, "float": 1} would be ambiguous and
        // is refused.
        if (!entry.is_object() || entry.size() != 1)
            throw CorruptPrefs("entry \"" + key + "\" is not {type: value}");
        auto first = entry.begin();
        const std::string type = first.key();
        const nlohmann::json& v = first.value();
        if (type == "int" && v.is_number_integer()) {
            // Read by its own sign: a large unsigned number must not wrap round into range.
            const bool inRange = v.is_number_unsigned()
                                     ? v.get<unsigned long long>() <= INT_MAX
                                     : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
            // 2147483647 passes and 2147483648 does not. Without this test, get<int>() would turn
            // 4294967297 into 1.
            if (!inRange) throw CorruptPrefs("entry \"" + key + "\" is out of the int range");
            out[key] = v.get<int>();
        } else if (type == "float" && v.is_number()) {
            // A whole number is accepted too, so {"float": 5} reads as 5.0. The range is tested as
            // a double, before the cast: 1e39 is refused because a float cannot hold it.
            double d = v.get<double>();
            if (std::fabs(d) > FLT_MAX) throw CorruptPrefs("entry \"" + key + "\" is out of the float range");
            out[key] = static_cast<float>(d);
        } else if (type == "float" && v.is_string()) {
            // JSON has no NaN or infinity; those are written as text.
            auto t = v.get<std::string>();
            if (t == "nan")
                out[key] = std::numeric_limits<float>::quiet_NaN();
            else if (t == "inf")
                out[key] = std::numeric_limits<float>::infinity();
            else if (t == "-inf")
                out[key] = -std::numeric_limits<float>::infinity();
            else
                throw CorruptPrefs("entry \"" + key + "\" has a bad float");
        } else if (type == "string" && v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            throw CorruptPrefs("entry \"" + key + "\" has no int, float or string value");
        }
    }
    return out;
}

std::string Serialise(const std::map<std::string, Value>& values) {
    // Starting from an object makes an empty map come out as {}; a default value would give null,
    // which Parse refuses.
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, v] : values) {
        // The doubled braces build an object with one member, since the library reads a list of
        // pairs led by strings as an object.
        if (auto* i = std::get_if<int>(&v))
            j[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) {
            // Tested before the plain case because the library would dump NaN and infinity as
            // null, which Parse does not take for a float.
            if (std::isnan(*f))
                j[key] = {{"float", "nan"}};
            else if (std::isinf(*f))
                j[key] = {{"float", *f > 0 ? "inf" : "-inf"}};
            else
                j[key] = {{"float", *f}};
        } else
            j[key] = {{"string", std::get<std::string>(v)}};
    }
    return j.dump(1);
}

// Moves a bad file out of the way without ever replacing an earlier copy.
void KeepAside(const fs::path& file) {
    fs::path aside = file.string() + ".corrupt";
    // Takes the first free name: "prefs.json.corrupt", then ".corrupt.1", ".corrupt.2" and so on.
    // The search is needed because rename silently replaces an existing file.
    for (int n = 1; fs::exists(aside); ++n) aside = file.string() + ".corrupt." + std::to_string(n);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error("prefs: cannot move " + file.string() + " aside: " + ec.message());
    else
        Log::Error("prefs: kept the unreadable file as " + aside.string() + "; starting with empty prefs");
}

void LoadFrom(PrefsState& s, const fs::path& folder) {
    // The state is settled before the disk is touched, so each early return below leaves an empty,
    // loaded set for this folder.
    s.values.clear();
    s.folder = folder;
    s.loaded = true;
    s.unsaved = false;

    // Leftovers of a write cut short by a crash; the real file is still whole.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Both tests are needed: the folder may hold temporary files of other writers, and
        // prefs.json itself also starts with this name.
        if (IsAtomicTempName(name) && name.rfind(kFileName, 0) == 0) fs::remove(it->path(), ec);
    }

    const fs::path file = folder / kFileName;
    const fs::file_status st = fs::status(file, ec);
    // No file yet is the normal first start, so nothing is logged.
    if (ec || !fs::exists(st)) return;
    // Only a regular file is read: opening a FIFO put there would wait for a writer forever.
    if (!fs::is_regular_file(st)) {
        Log::Error("prefs: " + file.string() + " is not a regular file");
        KeepAside(file);
        return;
    }
    try {
        // Parse finishes before the assignment, so an exception leaves the map empty as cleared
        // above.
        s.values = Parse(ReadFileToString(file));
    } catch (const CorruptPrefs& e) {
        Log::Error("prefs: " + file.string() + " is corrupt: " + e.what());
        KeepAside(file);
    } catch (const std::system_error& e) {
        Log::Error("prefs: cannot read " + file.string() + ": " + e.what());
        // Moved even though its content was never seen, because the next write puts a new
        // prefs.json in its place.
        KeepAside(file);
    }
}

PrefsState& Loaded() {
    auto& s = State();
    fs::path folder = Paths::DataFolder();
    // A changed folder replaces the whole map; values of the old folder are not merged in.
    if (!s.loaded || s.folder != folder) LoadFrom(s, folder);
    return s;
}

// A failed write keeps the values in memory and is reported like the save store's; only an
// explicit Save() throws.
void WriteThrough(PrefsState& s, bool rethrow = false) {
    try {
        // Serialise runs inside the try, so a string the library refuses to dump, such as invalid
        // UTF-8, is handled like a failed disk write.
        WriteFileAtomic(s.folder / kFileName, Serialise(s.values));
        s.unsaved = false;
        StorageFailures::Recovered();
    } catch (const std::exception& e) {
        s.unsaved = true;
        StorageFailures::Report(s.folder / kFileName, e.what());
        // Passes on the original exception, after the flag is set and the failure reported.
        if (rethrow) throw;
    }
}

// T must be one of the types in Value. There is no conversion: a stored int 5 asked for as a float
// gives def.
template <typename T>
T Get(const std::string& key, T def) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

template <typename T>
void Put(const std::string& key, T v) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        // Skips the write only if type, value and disk all agree. Setting 5.0f over an int 5 is a
        // change, since get_if finds no float there. NaN never equals itself, so setting it again
        // writes again.
        if (auto* old = std::get_if<T>(&it->second); old && *old == v && !s.unsaved) return;
        it->second = std::move(v);
    } else {
        s.values.emplace(key, std::move(v));
    }
    WriteThrough(s);
}

}  // namespace

int Prefs::GetInt(const std::string& key, int def) {
    return Get<int>(key, def);
}
void Prefs::SetInt(const std::string& key, int v) {
    Put<int>(key, v);
}
float Prefs::GetFloat(const std::string& key, float def) {
    return Get<float>(key, def);
}
void Prefs::SetFloat(const std::string& key, float v) {
    Put<float>(key, v);
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    return Get<std::string>(key, def);
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    Put<std::string>(key, v);
}

// Looks at the key alone, so this can be true while a getter of another type still returns its
// default.
bool Prefs::HasKey(const std::string& key) {
    return Loaded().values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    auto& s = Loaded();
    // Deleting an absent key writes only when an earlier write failed, which gives those changes
    // another try.
    if (s.values.erase(key) != 0 || s.unsaved) WriteThrough(s);
}

void Prefs::DeleteAll() {
    auto& s = Loaded();
    s.values.clear();
    WriteThrough(s);
}

// Writes even when nothing has changed since the last write.
void Prefs::Save() {
    WriteThrough(Loaded(), true);
}

void Prefs::Load() {
    // Bypasses Loaded, which would skip the read for an unchanged folder. Values held only in
    // memory after a failed write are dropped.
    LoadFrom(State(), Paths::DataFolder());
}

}  // namespace engine
