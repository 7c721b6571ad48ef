// The save store at its edges: secrets the owner's alone, one log line per spell of failed
// writes, and a file in the folder that no key can name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/StorageFailures.h"
#include "store/ORVEXAPI.h"
#include "tests/platform/TempDataFolder.h"

using namespace harfriz;
namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 07777;
    return st.st_mode & 0777;
}

int Lines(const engine::LogCapture& log, engine::LogLevel level, const std::string& fragment) {
    const auto& lines = log.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

// Each case runs in an engine of its own on a fresh data folder; Restart() is the game started
// again on the same folder.
class SaveEdges : public ::testing::Test {
  protected:
    harfriz_test::TempDataFolder data;
    engine::Harness h{engine::Harness::Options{.dataDir = data.Path()}};
    void Restart() { h.Restart(); }
};

}  // namespace

TEST_F(SaveEdges, TheTokenAndTheCachedRepliesAreTheOwnersAlone) {
    ::umask(022);  // the usual umask, under which new files are readable by all
    Restart();
    ORVEXAPI::SetString("LOGINTOKEN", "secret-token");
    ORVEXAPI::SetCache("register", R"({"token": "secret-token"})");
    const fs::path token =
        ORVEXAPI::SaveFolder() / SaveText::FileNameFor(SaveText::EncodeBase64("LOGINTOKEN"));
    const fs::path cache = engine::Paths::CacheFolder();
    struct Case {
        fs::path path;
        unsigned mode;
    } cases[] = {
        {token, 0600},
        {ORVEXAPI::SaveFolder(), 0700},
        {cache / "orvexcache_register", 0600},
        {cache, 0700},
    };
    for (const Case& c : cases) EXPECT_EQ(ModeOf(c.path), c.mode) << c.path;

    // A folder left readable by an older version is closed at the next load.
    fs::permissions(ORVEXAPI::SaveFolder(), fs::perms(0755));
    Restart();
    ORVEXAPI::LoadSave();
    EXPECT_EQ(ModeOf(ORVEXAPI::SaveFolder()), 0700u);
}

TEST_F(SaveEdges, OneLogLinePerSpellOfFailedWrites) {
    engine::LogCapture log;
    engine::SetAtomicWriteHookForTests([](const fs::path&) { throw std::runtime_error("disk full"); });
    for (int i = 0; i < 5; ++i) ORVEXAPI::SetInt("Star_0_" + std::to_string(i), 3);
    EXPECT_EQ(engine::StorageFailures::Count(), 5);
    EXPECT_EQ(Lines(log, engine::LogLevel::Error, "cannot save to"), 1);

    engine::SetAtomicWriteHookForTests({});
    ORVEXAPI::SetInt("CoinCount", 1);
    EXPECT_EQ(Lines(log, engine::LogLevel::Info, "saving works again (5 writes had failed)"), 1);

    // A new spell is a new line; the first failure of the run is still the one to tell.
    engine::SetAtomicWriteHookForTests([](const fs::path&) { throw std::runtime_error("disk full again"); });
    ORVEXAPI::SetInt("CoinCount", 2);
    ORVEXAPI::SetInt("CoinCount", 3);
    engine::SetAtomicWriteHookForTests({});
    EXPECT_EQ(Lines(log, engine::LogLevel::Error, "cannot save to"), 2);
    auto first = engine::StorageFailures::TakeUnannounced();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->problem, "disk full");
}

TEST_F(SaveEdges, AFileNamedAfterNoKeyIsKeptAndNamedInTheLog) {
    engine::LogCapture log;
    ORVEXAPI::SetInt("CoinCount", 5);
    engine::WriteFileAtomic(ORVEXAPI::SaveFolder() / "notes (copy).txt", "x");
    Restart();
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 5);
    EXPECT_EQ(Lines(log, engine::LogLevel::Warning, "notes (copy).txt"), 1);
    EXPECT_EQ(Lines(log, engine::LogLevel::Warning, "Q29pbkNvdW50"), 0);
    EXPECT_TRUE(fs::exists(ORVEXAPI::SaveFolder() / "notes (copy).txt"));
}
