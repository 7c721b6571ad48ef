// ORVEXAPI: the game's save store (this file) and, beside it, the backend client.
//
// The save store is process-wide: text values under text keys, held in memory and written
// through at every change, one file per key in "save/" under engine::Paths::DataFolder().
// File name: the key's Base64 with "/" written as "_"; content: the value's Base64. Typed
// values are kept as text (see store/SaveText.h for the exact forms).
//
// Loading is lazy: every operation but ClearSave first reads the folder if it has not been
// read yet, or if the data folder has changed since (a test or --data-dir pointing elsewhere),
// so the store always belongs to the current data folder. ReloadForTests() forgets what was
// read, which is how a test simulates a restart in the same folder.
//
// Each write goes through engine::WriteFileAtomic (temporary file, flush, rename), so a crash
// mid-write leaves the old value readable; leftover temporaries are removed at load.
//
// Errors: a failed write throws std::system_error (the new value stays in memory and the next
// write of the key goes to disk even if unchanged); a stored value that is not Base64 or a
// typed read that does not parse throws SaveFormatError; a key or value that is not UTF-8,
// or an empty key, throws std::invalid_argument and stores nothing.
#pragma once

#include <filesystem>
#include <string>

#include "store/SaveData.h"
#include "store/SaveText.h"

namespace harfriz {

class ORVEXAPI {
  public:
    // ---- save store ----
    static void LoadSave();
    static bool HasHey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& alter);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int alter);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float alter);
    static void SetFloat(const std::string& key, float value);
    static double GetDouble(const std::string& key, double alter);
    static void SetDouble(const std::string& key, double value);
    static bool GetBool(const std::string& key, bool alter);
    static void SetBool(const std::string& key, bool value);
    // Wipes the engine's Prefs and the save folder, then loads again (an empty folder).
    static void ClearSave();
    static void Clear();
    // The whole store as indented JSON: [{"key": ..., "value": ...}, ...] in load/write order.
    static std::string GetDataPrefrences();

    // The folder the store lives in: Paths::DataFolder() / "save".
    static std::filesystem::path SaveFolder();
    static bool IsLoaded();
    // Forgets the loaded store; the next operation reads the folder again (a restart).
    static void ReloadForTests();
};

}  // namespace harfriz
