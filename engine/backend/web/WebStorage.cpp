// The page's script (app/web/pre.js) keeps the data folder in the browser's IndexedDB: it loads
// it before main() and copies it back after every change. When the browser refuses to keep
// it, the script calls here, and the failure goes where the desktop's failed writes go: the
// game keeps playing from memory and tells the player once.
#include <emscripten.h>

#include <exception>
#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/StorageFailures.h"

extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_storage_failed(const char* why) {
    std::filesystem::path where = "IndexedDB";
    try {
        where = engine::Paths::DataFolder();
    } catch (const std::exception&) {
        // No engine runs yet: the failure is still worth telling.
    }
    engine::StorageFailures::Report(where,
                                    std::string("the browser did not keep the data: ") + (why ? why : ""));
}
