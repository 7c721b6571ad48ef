/*
 * Keeps the dictionary on one registered object and loads it in the background where threads are
 * available. OnEnable starts the read and holds its result in a future; Update collects it once
 * ready, while dic() and OnDestroy wait for it. They all go through FinishLoading, so the words
 * are taken over on the calling thread and just once. The static lookups reach the object through
 * instance(), which creates it when needed.
 */
#include "board/WordDB.h"

#include <chrono>
#include <system_error>

#include "board/NeverWords.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Prefab.h"

namespace harfriz {

namespace {

using Loaded = WordDB::Loaded;

// Runs on the loading thread: touches nothing of the engine's and logs nothing.
Loaded ReadWords(const std::filesystem::path& path) {
    Loaded out;
    if (path.empty()) return out;
    try {
        out.read = out.words.LoadFile(path, out.problem);
    } catch (const std::exception& e) {
        // A read that threw may have left some words behind; a failed load hands over none.
        out.words.Clear();
        out.problem = e.what();
    }
    return out;
}

}  // namespace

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

WordList& WordDB::dic() {
    FinishLoading();
    return dic_;
}

bool WordDB::IsExist(std::string_view text) {
    return instance()->dic().IsExist(text);
}

bool WordDB::IsExtraWord(std::string_view text) {
    WordDB* db = instance();
    // The length test comes first, so a short word is refused without waiting for the dictionary.
    return NeverWords::LongEnough(text) && db->dic().IsExist(text) && !db->never.IsExist(text);
}

void WordDB::OnEnable() {
    if (_p == nullptr) _p = this;
    // Later enables do not read again, so dbWorlds must be set before the first one.
    if (loaded_) return;
    loaded_ = true;
    std::filesystem::path path(dbWorlds);
    if (!path.is_absolute()) path = engine::Paths::FindAsset(dbWorlds);
    loadingName_ = dbWorlds;
#ifndef __EMSCRIPTEN__
    try {
        loading_ = std::async(std::launch::async, ReadWords, path);
    } catch (const std::system_error&) {
        // No thread to be had: read it here.
    }
#endif
    // Without a thread the read happens here and is wrapped in a future that is already ready, so
    // FinishLoading needs no second path.
    if (!loading_.valid()) {
        std::promise<Loaded> read;
        read.set_value(ReadWords(path));
        loading_ = read.get_future();
    }
    try {
        never = NeverWords::Shipped();
    } catch (const NeverWordsError& e) {
        // The game's start refuses a bad list; a test or tool without one accepts more.
        engine::Log::Error(std::string("WordDB: ") + e.what() + "; no word is excluded by name");
    }
}

void WordDB::Update() {
    if (loading_.valid() && loading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        FinishLoading();
}

void WordDB::FinishLoading() {
    if (!loading_.valid()) return;
    // get() leaves the future invalid, which turns later calls into no-ops.
    Loaded done = loading_.get();
    dic_ = std::move(done.words);
    if (done.read) return;
    if (!done.problem.empty()) engine::Log::Error("word list: " + done.problem);
    engine::Log::Error("WordDB: cannot read the word list \"" + loadingName_ +
                       "\"; every non-target word is wrong");
}

void WordDB::OnDestroy() {
    FinishLoading();
    // Only the registered object clears the pointer; another WordDB going away leaves it in place.
    if (_p == this) _p = nullptr;
}

}  // namespace harfriz
