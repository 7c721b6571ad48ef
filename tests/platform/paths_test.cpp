/*
 * Checks where the data and cache folders and the assets are looked for, and that the device
 * identifier is stable and does not contain the machine's own id. The path tests switch overrides,
 * environment variables and settings one after another, so each expectation depends on what was
 * set or cleared before it. All folders they cause to be made lie under a temporary folder, away
 * from the user's real ones.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/core/AppIdentity.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "tests/platform/TempDataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    // Only the pointer to the name is kept, so the name must outlive the object; string literals
    // do.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, FoldersFollowOverrideAndXdg) {
    harfriz_test::TempDataFolder data;
    EXPECT_EQ(Paths::DataFolder(), data.Path());
    EXPECT_EQ(Paths::CacheFolder(), data.Path() / "cache");
    EXPECT_TRUE(fs::is_directory(data.Path() / "cache"));

    // With the override gone, the environment variables below decide.
    Paths::SetDataFolderOverride({});
    ScopedEnv xdgData("XDG_DATA_HOME", (data.Path() / "xdg-data").string());
    ScopedEnv xdgCache("XDG_CACHE_HOME", (data.Path() / "xdg-cache").string());
    EXPECT_EQ(Paths::DataFolder(), data.Path() / "xdg-data" / "harfriz");
    EXPECT_EQ(Paths::CacheFolder(), data.Path() / "xdg-cache" / "harfriz");
    EXPECT_TRUE(fs::is_directory(data.Path() / "xdg-data" / "harfriz"));

    // A relative XDG value is ignored, as the XDG rules ask.
    ScopedEnv relative("XDG_DATA_HOME", "relative/dir");
    ScopedEnv home("HOME", (data.Path() / "home").string());
    EXPECT_EQ(Paths::DataFolder(), data.Path() / "home" / ".local" / "share" / "harfriz");
}

TEST(Paths, FindAssetSearchesOverrideThenBuiltInFolders) {
    harfriz_test::TempDataFolder data;
    // The build tree's folders come from the app, the only part compiled with them.
    EXPECT_EQ(Paths::SourceAssetsFolder(), fs::path(TheAppIdentity().sourceAssetsFolder));
    EXPECT_EQ(Paths::GeneratedAssetsFolder(), fs::path(TheAppIdentity().generatedAssetsFolder));
    EXPECT_TRUE(Paths::SourceAssetsFolder().is_absolute());
    EXPECT_EQ(Paths::FindAsset("settings.json"), Paths::SourceAssetsFolder() / "settings.json");
    // The same file name now exists in two places, so the returned path tells which folder won.
    WriteFileAtomic(data.Path() / "settings.json", "{}");
    Paths::SetAssetsFolderOverride(data.Path());
    EXPECT_EQ(Paths::FindAsset("settings.json"), data.Path() / "settings.json");
    Paths::SetAssetsFolderOverride({});
    {
        // The setting is a second way to redirect assets, tried here with the override already
        // cleared.
        Settings::Set("assets.dir", data.Path().string());
        EXPECT_EQ(Paths::FindAsset("settings.json"), data.Path() / "settings.json");
        Settings::Reset();
    }
    // A name that is not found gives an empty path, and so does one that climbs out with "..", is
    // absolute or is empty.
    EXPECT_EQ(Paths::FindAsset("no-such-asset.bin"), fs::path());
    EXPECT_EQ(Paths::FindAsset("../CMakeLists.txt"), fs::path());
    EXPECT_EQ(Paths::FindAsset("/etc/hostname"), fs::path());
    EXPECT_EQ(Paths::FindAsset(""), fs::path());
}

TEST(Device, IdentifierIsAStableHashNotTheRawId) {
    harfriz_test::TempDataFolder data;
    std::string id = DeviceUniqueIdentifier();
    // 64 hexadecimal digits are the length of a SHA-256 digest.
    EXPECT_EQ(id.size(), 64u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(DeviceUniqueIdentifier(), id);
    try {
        std::string raw = ReadFileToString("/etc/machine-id");
        raw = raw.substr(0, raw.find_first_of("\r\n"));
        // An empty text is found in every string, so it would fail the check without proving
        // anything. A system without this file is passed over by the catch below.
        if (!raw.empty()) {
            EXPECT_EQ(id.find(raw), std::string::npos);
        }
    } catch (const std::system_error&) {
    }
}

}  // namespace
