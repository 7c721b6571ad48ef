// The engine's key-value preferences, one set per engine (see EngineState), separate from
// the game's save store. Kept in one file,
// "prefs.json" in Paths::DataFolder(), written atomically on every change so that a crash
// loses nothing. A change that cannot be written (read-only or full disk) stays in memory and
// is reported to StorageFailures, as the save store does; the setters never throw. Values are int, float or
// string; a key holds one type at a time (the last setter wins) and a getter of another type returns its
// default.
//
// The file is read lazily on first use and again whenever Paths::DataFolder() has changed
// since the last read, so pointing the data folder elsewhere (--data-dir, a test) needs no
// extra call. Load() forces a fresh read (a simulated restart in tests).
//
// File form: {"<key>": {"int": 5} | {"float": 0.5} | {"string": "text"}, ...}.
#pragma once

#include <string>

namespace engine {

class Prefs {
  public:
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int v);
    static float GetFloat(const std::string& key, float def = 0);
    static void SetFloat(const std::string& key, float v);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes now (every setter already writes through). Throws std::system_error on failure.
    static void Save();
    // (Re)reads the file from the current data folder. A corrupt file is logged as an error,
    // moved aside to "prefs.json.corrupt" (never overwritten) and the prefs start empty.
    static void Load();
};

}  // namespace engine
