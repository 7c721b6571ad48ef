// The save store: see SaveStore.h.
#include "store/SaveStore.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StorageFailures.h"

namespace fs = std::filesystem;

namespace harfriz {
namespace {

struct StoreState {
    SaveData save;
    bool isLoaded = false;
    fs::path folder;  // where `save` was read from
    int groupDepth = 0;
    std::vector<std::string> groupKeys;    // encoded keys set in the open group, first set first
    std::vector<std::string> journalKeys;  // encoded keys of a journal on disk not yet applied
};
// The running engine's: each engine opens the store of its own data folder.
StoreState& State() {
    return engine::Context::Require("the save store").State<StoreState>();
}

// The journal of a group of related keys sits beside the folder (not in it, where every file
// is a key): "harfriz-save-journal 1", one "<file name> <encoded value>" line per key, "end".
constexpr const char* kJournalHeader = "harfriz-save-journal 1";

// The player's data, the login token among it, is the owner's alone: files 0600 in a 0700
// folder (the journal and the damaged files' folder alike).
constexpr unsigned kFileMode = 0600;

fs::path JournalPath(const fs::path& folder) {
    return fs::path(folder.string() + ".journal");
}

void AddUnique(std::vector<std::string>& keys, const std::string& k) {
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
}

// The entries of a whole journal, or nullopt when it is not one (cut short or damaged).
std::optional<std::vector<std::pair<std::string, std::string>>> ParseJournal(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kJournalHeader) return std::nullopt;
    while (std::getline(in, line)) {
        if (line == "end") return out;
        auto space = line.find(' ');
        if (space == std::string::npos || space == 0) return std::nullopt;
        out.emplace_back(line.substr(0, space), line.substr(space + 1));
    }
    return std::nullopt;
}

// Writes the files of the keys listed in the journal, then removes it. Failures are
// reported and leave the journal for the next load.
void ApplyJournal(StoreState& s) {
    bool whole = true;
    for (const std::string& k : s.journalKeys) {
        SaveData::Item* item = s.save.Find(k);
        if (!item) continue;
        try {
            engine::WriteFileAtomic(s.folder / SaveText::FileNameFor(item->dKey), item->dValue, kFileMode);
            item->unsaved = false;
        } catch (const std::exception& e) {
            item->unsaved = true;
            whole = false;
            engine::StorageFailures::Report(s.folder, e.what());
        }
    }
    if (!whole) return;
    std::error_code ec;
    fs::remove(JournalPath(s.folder), ec);
    if (ec) {
        engine::StorageFailures::Report(JournalPath(s.folder), ec.message());
        return;
    }
    s.journalKeys.clear();
    engine::StorageFailures::Recovered();
}

// The keys of the open group (and of a journal still waiting) written as one: the journal
// first, flushed, then each key's file, then the journal goes. A crash in between is
// mended at the next load, which applies a whole journal again; a journal that cannot be
// written leaves every file as it was.
void CommitGroup(StoreState& s, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) AddUnique(s.journalKeys, k);
    std::string text = std::string(kJournalHeader) + "\n";
    for (const std::string& k : s.journalKeys)
        if (const SaveData::Item* item = s.save.Find(k))
            text += SaveText::FileNameFor(item->dKey) + " " + item->dValue + "\n";
    text += "end\n";
    try {
        engine::CreatePrivateFolder(s.folder);
        engine::WriteFileAtomic(JournalPath(s.folder), text, kFileMode);
    } catch (const std::exception& e) {
        // Nothing of the group reached the disk; it stays in memory and goes with the next
        // write that succeeds.
        for (const std::string& k : keys)
            if (SaveData::Item* item = s.save.Find(k)) item->unsaved = true;
        engine::StorageFailures::Report(s.folder, e.what());
        return;
    }
    ApplyJournal(s);
}

void Load(StoreState& s, const fs::path& folder) {
    s.save = SaveData();
    s.isLoaded = false;
    s.folder = folder;
    s.journalKeys.clear();
    std::vector<engine::FolderFile> files;
    try {
        engine::CreatePrivateFolder(folder);
        files = engine::ReadFolderFiles(folder, [](const std::string& name, const std::system_error& e) {
            engine::Log::Error("save store: cannot read " + name + ": " + e.what());
        });
    } catch (const std::exception& e) {
        // Play goes on from memory; writes are tried (and reported) as they come.
        engine::Log::Error("save store: cannot read the folder " + folder.string() + ": " + e.what());
    }
    for (auto& file : files) {
        if (engine::IsAtomicTempName(file.name)) {
            // A write cut short by a crash; the key's own file still holds the old value.
            std::error_code ec;
            fs::remove(folder / file.name, ec);
            engine::Log::Warning("save store: removed an unfinished write " + file.name);
            continue;
        }
        SaveData::Item item;
        item.dKey = SaveText::EncodedKeyFor(file.name);
        item.dValue = std::move(file.content);
        try {
            (void)item.key();
        } catch (const SaveFormatError&) {
            // Kept as it is (it may be someone's), but it can never be read as a key.
            engine::Log::Warning("save store: the file " + file.name + " in " + folder.string() +
                                 " is not named after a key; no key reads it");
        }
        s.save.Put(std::move(item));
    }
    s.isLoaded = true;

    // A group that was being written when the game stopped: its journal is whole (it is
    // written atomically), so every key of it is applied again.
    const fs::path journal = JournalPath(folder);
    std::error_code ec;
    if (!fs::is_regular_file(journal, ec)) return;
    std::optional<std::vector<std::pair<std::string, std::string>>> entries;
    try {
        entries = ParseJournal(engine::ReadFileToString(journal));
    } catch (const std::exception& e) {
        engine::Log::Error("save store: cannot read the journal " + journal.string() + ": " + e.what());
        return;
    }
    if (!entries) {
        engine::Log::Error("save store: the journal " + journal.string() +
                           " is damaged; it is left unapplied");
        fs::rename(journal, fs::path(journal.string() + ".damaged"), ec);
        return;
    }
    for (auto& [name, value] : *entries) {
        SaveData::Item item;
        item.dKey = SaveText::EncodedKeyFor(name);
        item.dValue = value;
        item.unsaved = true;
        AddUnique(s.journalKeys, item.dKey);
        s.save.Put(std::move(item));
    }
    engine::Log::Warning("save store: finished " + std::to_string(entries->size()) +
                         " related writes cut short last time");
    ApplyJournal(s);
}

StoreState& Loaded() {
    auto& s = State();
    fs::path folder = SaveStore::SaveFolder();
    if (!s.isLoaded || s.folder != folder) Load(s, folder);
    return s;
}

// Typed reads name the key in their error.
template <typename F>
auto Typed(const std::string& key, F parse) {
    try {
        return parse();
    } catch (const SaveFormatError& e) {
        throw SaveFormatError("save store key \"" + key + "\": " + e.what());
    }
}

// GetString without naming the key in its error, for the typed getters that do so themselves.
std::string RawGet(const std::string& key, const std::string& alter) {
    auto& s = Loaded();
    const SaveData::Item* item = s.save.Find(SaveText::EncodeBase64(key));
    return item ? item->value() : alter;
}

}  // namespace

fs::path SaveStore::SaveFolder() {
    return engine::Paths::DataFolder() / "save";
}

bool SaveStore::IsLoaded() {
    return State().isLoaded;
}

void SaveStore::LoadSave() {
    Loaded();
}

bool SaveStore::HasHey(const std::string& key) {
    return Loaded().save.Find(SaveText::EncodeBase64(key)) != nullptr;
}

std::string SaveStore::GetString(const std::string& key, const std::string& alter) {
    return Typed(key, [&] { return RawGet(key, alter); });
}

void SaveStore::SetString(const std::string& key, const std::string& value) {
    auto& s = Loaded();
    SaveData::Item fresh;
    fresh.key(key);
    if (fresh.dKey.empty()) throw std::invalid_argument("save store key is empty");
    fresh.value(value);

    SaveData::Item* item = s.save.Find(fresh.dKey);
    if (item) {
        // Same encoded text means the same value; comparing the encoded forms also lets a
        // corrupt stored value be overwritten instead of failing to decode.
        if (item->dValue == fresh.dValue && !item->unsaved) return;
        item->dValue = std::move(fresh.dValue);
    } else {
        item = &s.save.Put(std::move(fresh));
    }
    if (s.groupDepth > 0) {
        // Written with the rest of its group when the outermost SaveGroup ends.
        item->unsaved = true;
        AddUnique(s.groupKeys, item->dKey);
        return;
    }
    if (!s.journalKeys.empty()) {
        // A journal still waits on disk: this key must not be overtaken when it is applied.
        CommitGroup(s, {item->dKey});
        return;
    }
    try {
        engine::CreatePrivateFolder(s.folder);
        engine::WriteFileAtomic(s.folder / SaveText::FileNameFor(item->dKey), item->dValue, kFileMode);
        item->unsaved = false;
        engine::StorageFailures::Recovered();
    } catch (const std::exception& e) {
        item->unsaved = true;
        engine::StorageFailures::Report(s.folder, e.what());
    }
}

SaveGroup::SaveGroup() {
    ++Loaded().groupDepth;
}

SaveGroup::~SaveGroup() {
    auto& s = State();
    if (--s.groupDepth > 0) return;
    std::vector<std::string> keys = std::move(s.groupKeys);
    s.groupKeys.clear();
    if (keys.empty() || !s.isLoaded) return;
    try {
        CommitGroup(s, keys);
    } catch (const std::exception& e) {
        engine::StorageFailures::Report(s.folder, e.what());
    }
}

void SaveStore::SetAsideDamaged(const std::string& key) {
    auto& s = Loaded();
    const std::string encoded = SaveText::EncodeBase64(key);
    if (!s.save.Find(encoded)) return;
    s.save.Remove(encoded);
    const std::string name = SaveText::FileNameFor(encoded);
    const fs::path aside = fs::path(s.folder.string() + ".damaged");
    std::error_code ec;
    fs::create_directories(aside, ec);
    fs::permissions(aside, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ec);
    fs::path to = aside / name;
    for (int n = 1; fs::exists(to, ec); ++n) to = aside / (name + "." + std::to_string(n));
    fs::rename(s.folder / name, to, ec);
    if (ec)
        engine::Log::Error("save store: cannot set " + name + " aside: " + ec.message());
    else
        engine::Log::Warning("save store: the unreadable value of \"" + key + "\" is kept as " + to.string());
}

std::vector<std::string> SaveStore::KeysStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& item : Loaded().save.Items()) {
        try {
            std::string key = item.key();
            if (key.rfind(prefix, 0) == 0) out.push_back(std::move(key));
        } catch (const SaveFormatError&) {
            // A stray file whose name is no key (see the load) never matches one.
        }
    }
    return out;
}

int SaveStore::GetInt(const std::string& key, int alter) {
    return Typed(key, [&] { return SaveText::ParseInt(RawGet(key, SaveText::FormatInt(alter))); });
}
void SaveStore::SetInt(const std::string& key, int value) {
    SetString(key, SaveText::FormatInt(value));
}

float SaveStore::GetFloat(const std::string& key, float alter) {
    return Typed(key, [&] { return SaveText::ParseFloat(RawGet(key, SaveText::FormatFloat(alter))); });
}
void SaveStore::SetFloat(const std::string& key, float value) {
    SetString(key, SaveText::FormatFloat(value));
}

double SaveStore::GetDouble(const std::string& key, double alter) {
    return Typed(key, [&] { return SaveText::ParseDouble(RawGet(key, SaveText::FormatDouble(alter))); });
}
void SaveStore::SetDouble(const std::string& key, double value) {
    SetString(key, SaveText::FormatDouble(value));
}

bool SaveStore::GetBool(const std::string& key, bool alter) {
    return Typed(key, [&] { return SaveText::ParseBool(RawGet(key, SaveText::FormatBool(alter))); });
}
void SaveStore::SetBool(const std::string& key, bool value) {
    SetString(key, SaveText::FormatBool(value));
}

void SaveStore::ClearSave() {
    engine::Prefs::DeleteAll();
    const fs::path folder = SaveFolder();
    auto& s = State();
    s.isLoaded = false;
    std::error_code ec, journalEc;
    fs::remove_all(folder, ec);
    fs::remove(JournalPath(folder), journalEc);
    if (ec || journalEc) engine::StorageFailures::Report(folder, (ec ? ec : journalEc).message());
    Load(s, folder);
}

std::string SaveStore::GetDataPrefrences() {
    auto& s = Loaded();
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : s.save.Items()) {
        try {
            out.push_back({{"key", item.key()}, {"value", item.value()}});
        } catch (const SaveFormatError& e) {
            throw SaveFormatError("save store file " + SaveText::FileNameFor(item.dKey) + ": " + e.what());
        }
    }
    return out.dump(2);
}

}  // namespace harfriz
