/*
 * Resolves the data and cache folders and looks up assets. The overrides live in a PathState
 * guarded by its mutex; readers copy what they need under the lock and touch the disk after
 * releasing it. Each folder is worked out afresh per call, from the override, then the XDG
 * variable, then the home folder.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/AppIdentity.h"
#include "engine/core/Context.h"
#include "engine/platform/Settings.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct PathState {
    std::mutex mu;
    fs::path dataOverride;
    fs::path assetsOverride;

    // Moves the overrides here and leaves the other state empty. scoped_lock takes both mutexes
    // without deadlock, whichever order another thread uses.
    void TakeOver(PathState& before) {
        std::scoped_lock lock(mu, before.mu);
        dataOverride = std::exchange(before.dataOverride, {});
        assetsOverride = std::exchange(before.assetsOverride, {});
    }
};
PathState& State() {
    return EngineState<PathState>();
}

const std::string& FolderName() {
    return TheAppIdentity().dataFolderName;
}

fs::path AssetsFolderOrDefault(const std::string& folder) {
    return folder.empty() ? fs::path("assets") : fs::path(folder);
}

fs::path Home() {
    const char* h = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the folders would end up relative to the working
    // directory.
    if (h && *h) return h;
    // No HOME (a service or a bare test runner): ask the user database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    throw std::runtime_error("cannot find the home folder: HOME is not set");
}

// XDG says a relative value must be ignored.
std::optional<fs::path> XdgDir(const char* var) {
    const char* v = std::getenv(var);
    if (v && *v && fs::path(v).is_absolute()) return fs::path(v);
    return std::nullopt;
}

// Does nothing for a folder that already exists and throws when one cannot be created.
fs::path Ensure(fs::path p) {
    fs::create_directories(p);
    return p;
}

// Returns a copy, as a reference could change once the lock is released.
fs::path DataOverride() {
    auto& s = State();
    std::lock_guard lock(s.mu);
    return s.dataOverride;
}

}  // namespace

fs::path Paths::DataFolder() {
    // The override is used as it stands, without the app's folder name.
    if (fs::path o = DataOverride(); !o.empty()) return Ensure(o);
    if (auto x = XdgDir("XDG_DATA_HOME")) return Ensure(*x / FolderName());
    return Ensure(Home() / ".local" / "share" / FolderName());
}

fs::path Paths::CacheFolder() {
    if (fs::path o = DataOverride(); !o.empty()) return Ensure(o / "cache");
    if (auto x = XdgDir("XDG_CACHE_HOME")) return Ensure(*x / FolderName());
    return Ensure(Home() / ".cache" / FolderName());
}

void Paths::SetDataFolderOverride(const fs::path& p) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    // Made absolute now, so a later change of working directory does not move the folder.
    s.dataOverride = p.empty() ? fs::path() : fs::absolute(p);
}

void Paths::SetAssetsFolderOverride(const fs::path& p) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.assetsOverride = p.empty() ? fs::path() : fs::absolute(p);
}

fs::path Paths::SourceAssetsFolder() {
    return AssetsFolderOrDefault(TheAppIdentity().sourceAssetsFolder);
}
fs::path Paths::GeneratedAssetsFolder() {
    return AssetsFolderOrDefault(TheAppIdentity().generatedAssetsFolder);
}

fs::path Paths::FindAsset(const std::string& relative) {
    fs::path rel(relative);
    // Joining an absolute path to a root would drop the root altogether.
    if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return {};
    // Compares whole components, so "a..b/x.png" is allowed while "a/../x.png" is refused.
    for (const auto& part : rel)
        if (part == "..") return {};

    std::vector<fs::path> roots;
    {
        auto& s = State();
        std::lock_guard lock(s.mu);
        if (!s.assetsOverride.empty()) roots.push_back(s.assetsOverride);
    }
    // Only the command-line/environment layer: the settings file is itself an asset.
    if (auto dir = Settings::Override("assets.dir"); dir && !dir->empty()) roots.emplace_back(*dir);
    roots.push_back(GeneratedAssetsFolder());
    roots.push_back(SourceAssetsFolder());

    // The order of roots is the priority. With ec, a root that cannot be examined counts as no
    // match and the search goes on instead of throwing.
    for (const auto& root : roots) {
        std::error_code ec;
        fs::path candidate = root / rel;
        if (fs::exists(candidate, ec)) return candidate;
    }
    return {};
}

}  // namespace engine
