// Where the engine finds player data, the reply cache and the game's assets. The overrides
// belong to the running engine (see EngineState); the folder name is the app's
// (AppIdentity::dataFolderName, "<app>" below).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Paths {
  public:
    // $XDG_DATA_HOME/<app>, else ~/.local/share/<app>; or the override (--data-dir).
    // Created on first use. Resolved on every call, so a changed override takes effect at once.
    static std::filesystem::path DataFolder();
    // $XDG_CACHE_HOME/<app>, else ~/.cache/<app>; with a data-folder override: <override>/cache.
    // Created on first use.
    static std::filesystem::path CacheFolder();
    // An empty path clears the override.
    static void SetDataFolderOverride(const std::filesystem::path& p);

    // Asset lookup order: this override, then the "assets.dir" setting given on the command line or
    // in the environment (<PREFIX>ASSETS_DIR), then the app's generated assets folder, then its source
    // one (AppIdentity).
    // An empty path clears the override.
    static void SetAssetsFolderOverride(const std::filesystem::path& p);
    static std::filesystem::path SourceAssetsFolder();
    static std::filesystem::path GeneratedAssetsFolder();
    // First existing match of a relative asset path, or an empty path when none exists.
    // Absolute paths and paths with ".." are refused (empty result): assets stay inside their folders.
    static std::filesystem::path FindAsset(const std::string& relative);
};

}  // namespace engine
