// The save-store half of ORVEXAPI.
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "store/ORVEXAPI.h"

namespace fs = std::filesystem;

namespace harfriz {
namespace {

struct StoreState {
    SaveData save;
    bool isLoaded = false;
    fs::path folder;  // where `save` was read from
};
// Function-local so that the store works from any static initialiser too.
StoreState& State() {
    static StoreState s;
    return s;
}

void Load(StoreState& s, const fs::path& folder) {
    s.save = SaveData();
    s.isLoaded = false;
    fs::create_directories(folder);
    auto files = engine::ReadFolderFiles(folder, [](const std::string& name, const std::system_error& e) {
        engine::Log::Error("save store: cannot read " + name + ": " + e.what());
    });
    for (auto& file : files) {
        if (engine::IsAtomicTempName(file.name)) {
            // A write cut short by a crash; the key's own file still holds the old value.
            std::error_code ec;
            fs::remove(folder / file.name, ec);
            engine::Log::Warning("save store: removed an unfinished write " + file.name);
            continue;
        }
        SaveData::Item item;
        item.dKey = SaveText::EncodedKeyFor(std::move(file.name));
        item.dValue = std::move(file.content);
        s.save.Put(std::move(item));
    }
    s.folder = folder;
    s.isLoaded = true;
}

StoreState& Loaded() {
    auto& s = State();
    fs::path folder = ORVEXAPI::SaveFolder();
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

fs::path ORVEXAPI::SaveFolder() {
    return engine::Paths::DataFolder() / "save";
}

bool ORVEXAPI::IsLoaded() {
    return State().isLoaded;
}

void ORVEXAPI::ReloadForTests() {
    State().isLoaded = false;
}

void ORVEXAPI::LoadSave() {
    Loaded();
}

bool ORVEXAPI::HasHey(const std::string& key) {
    return Loaded().save.Find(SaveText::EncodeBase64(key)) != nullptr;
}

std::string ORVEXAPI::GetString(const std::string& key, const std::string& alter) {
    return Typed(key, [&] { return RawGet(key, alter); });
}

void ORVEXAPI::SetString(const std::string& key, const std::string& value) {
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
    try {
        fs::create_directories(s.folder);
        engine::WriteFileAtomic(s.folder / SaveText::FileNameFor(item->dKey), item->dValue);
        item->unsaved = false;
    } catch (...) {
        item->unsaved = true;
        throw;
    }
}

int ORVEXAPI::GetInt(const std::string& key, int alter) {
    return Typed(key, [&] { return SaveText::ParseInt(RawGet(key, SaveText::FormatInt(alter))); });
}
void ORVEXAPI::SetInt(const std::string& key, int value) {
    SetString(key, SaveText::FormatInt(value));
}

float ORVEXAPI::GetFloat(const std::string& key, float alter) {
    return Typed(key, [&] { return SaveText::ParseFloat(RawGet(key, SaveText::FormatFloat(alter))); });
}
void ORVEXAPI::SetFloat(const std::string& key, float value) {
    SetString(key, SaveText::FormatFloat(value));
}

double ORVEXAPI::GetDouble(const std::string& key, double alter) {
    return Typed(key, [&] { return SaveText::ParseDouble(RawGet(key, SaveText::FormatDouble(alter))); });
}
void ORVEXAPI::SetDouble(const std::string& key, double value) {
    SetString(key, SaveText::FormatDouble(value));
}

bool ORVEXAPI::GetBool(const std::string& key, bool alter) {
    return Typed(key, [&] { return SaveText::ParseBool(RawGet(key, SaveText::FormatBool(alter))); });
}
void ORVEXAPI::SetBool(const std::string& key, bool value) {
    SetString(key, SaveText::FormatBool(value));
}

void ORVEXAPI::ClearSave() {
    engine::Prefs::DeleteAll();
    const fs::path folder = SaveFolder();
    auto& s = State();
    s.isLoaded = false;
    fs::remove_all(folder);
    Load(s, folder);
}

void ORVEXAPI::Clear() {
    ClearSave();
}

std::string ORVEXAPI::GetDataPrefrences() {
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
