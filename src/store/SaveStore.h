// The game's save store: text values under text keys, held in memory and written through at
// every change, one file per key in "save/" under engine::Paths::DataFolder(). File name: the
// key's Base64 with "/" written as "_"; content: the value's Base64. Typed values are kept as
// text (see store/SaveText.h for the exact forms). The game reaches it through ORVEXAPI.
//
// The store is the running engine's (std::logic_error with none running): each engine reads
// its own data folder, lazily, at the first operation but ClearSave, and again if the data
// folder changes under it (a test or --data-dir pointing elsewhere), so the store always
// belongs to the current data folder. Ending an engine and starting another on the same
// folder is a restart.
//
// Each write goes through engine::WriteFileAtomic (temporary file, flush, rename), so a crash
// mid-write leaves the old value readable; leftover temporaries are removed at load.
//
// Related keys (a level's stars with the star total, a prize with "level done") are written
// as one with a SaveGroup: the group's files are listed in a journal beside the folder
// ("save.journal"), flushed, then written, then the journal is removed; a load that finds a
// whole journal writes its keys again, so a crash never leaves half a group on disk.
//
// Errors: a failed write (read-only folder, full disk, a directory in the file's place) is
// logged and reported to engine::StorageFailures, never thrown: the new value stays in
// memory, play goes on, and the next write of the key goes to disk even if unchanged. A
// stored value that is not Base64 or a typed read that does not parse throws
// SaveFormatError (the game's own reads go through store/SaveRead.h, which treat it as
// absent); a key or value that is not UTF-8, or an empty key, throws std::invalid_argument
// and stores nothing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/SaveData.h"
#include "store/SaveText.h"

namespace harfriz {

class SaveStore {
  public:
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
    // The whole store as indented JSON: [{"key": ..., "value": ...}, ...] in load/write order.
    static std::string GetDataPrefrences();

    // Moves the key's file out of the folder into "save.damaged/" beside it (kept, never
    // overwritten) and forgets the key, so that its next write starts afresh.
    static void SetAsideDamaged(const std::string& key);

    // The keys held that start with `prefix`, in load/write order (keys that do not decode
    // are left out): what a damaged total is rebuilt from.
    static std::vector<std::string> KeysStartingWith(const std::string& prefix);

    // The folder the store lives in: Paths::DataFolder() / "save".
    static std::filesystem::path SaveFolder();
    static bool IsLoaded();
};

// Every save-store write made while one is alive goes to memory at once and to disk with
// the others when the outermost group ends (groups nest). Never throws.
class SaveGroup {
  public:
    SaveGroup();
    ~SaveGroup();
    SaveGroup(const SaveGroup&) = delete;
    SaveGroup& operator=(const SaveGroup&) = delete;
};

}  // namespace harfriz
