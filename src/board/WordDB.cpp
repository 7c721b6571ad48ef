#include "board/WordDB.h"

#include "board/NeverWords.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Prefab.h"

namespace harfriz {

WordDB* WordDB::instance() {
    if (_p) return _p;
    if (engine::SceneObject* o = engine::FindObject("WordDB")) _p = o->GetComponent<WordDB>();
    if (_p) return _p;
    engine::SceneObject* o = nullptr;
    if (const engine::Prefab* tpl = engine::Resources::Get("WordDB")) o = tpl->Instantiate(nullptr);
    if (o && !o->GetComponent<WordDB>()) {
        engine::Log::Error("WordDB: the resource template \"WordDB\" has no WordDB");
        engine::Destroy(o);
        o = nullptr;
    }
    if (!o) {
        // Without a template the game would run with no dictionary at all.
        o = engine::CreateObject("WordDB");
        o->AddComponent<WordDB>();
    }
    o->SetName("WordDB");
    engine::KeepAcrossLoads(o);
    _p = o->GetComponent<WordDB>();
    return _p;
}

bool WordDB::IsExist(std::string_view text) {
    return instance()->dic.IsExist(text);
}

bool WordDB::IsExtraWord(std::string_view text) {
    WordDB* db = instance();
    return NeverWords::LongEnough(text) && db->dic.IsExist(text) && !db->never.IsExist(text);
}

void WordDB::OnEnable() {
    if (_p == nullptr) _p = this;
    if (loaded_) return;
    loaded_ = true;
    std::filesystem::path path(dbWorlds);
    if (!path.is_absolute()) path = engine::Paths::FindAsset(dbWorlds);
    if (path.empty() || !dic.LoadFile(path))
        engine::Log::Error("WordDB: cannot read the word list \"" + dbWorlds +
                           "\"; every non-target word is wrong");
    try {
        never = NeverWords::Shipped();
    } catch (const NeverWordsError& e) {
        // The game's start refuses a bad list; a test or tool without one accepts more.
        engine::Log::Error(std::string("WordDB: ") + e.what() + "; no word is excluded by name");
    }
}

void WordDB::OnDestroy() {
    if (_p == this) _p = nullptr;
}

}  // namespace harfriz
