#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StorageFailures.h"
#include "tests/platform/TempDataFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    harfriz_test::TempDataFolder data;
    fs::path File() const { return data.Path() / "prefs.json"; }
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    Prefs::SetInt("NotifCode", 7);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("day", "1403/01/02");
    Prefs::SetString("gone", "x");
    Prefs::DeleteKey("gone");
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("NotifCode"), 7);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("day"), "1403/01/02");
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Prefs::GetInt("absent", 3), 3);
    // A key holds one type; another getter gives its default.
    EXPECT_EQ(Prefs::GetString("NotifCode", "none"), "none");
    EXPECT_EQ(Prefs::GetFloat("day", -1), -1);
    Prefs::SetString("NotifCode", "text");
    EXPECT_EQ(Prefs::GetInt("NotifCode", -5), -5);
}

TEST_F(PrefsTest, FollowsTheDataFolder) {
    Prefs::SetInt("HelpShowed", 2);
    {
        harfriz_test::TempDataFolder other;
        EXPECT_FALSE(Prefs::HasKey("HelpShowed"));
        Prefs::SetInt("HelpShowed", 9);
    }
    Paths::SetDataFolderOverride(data.Path());
    EXPECT_EQ(Prefs::GetInt("HelpShowed"), 2);
}

TEST_F(PrefsTest, CrashBeforeRenameKeepsTheOldFile) {
    StorageFailures::Reset();
    Prefs::SetInt("a", 1);
    SetAtomicWriteHookForTests([](const fs::path&) { throw std::runtime_error("power cut"); });
    // A failed write is reported, not thrown, and the value stays in memory.
    EXPECT_NO_THROW(Prefs::SetInt("a", 2));
    EXPECT_EQ(Prefs::GetInt("a"), 2);
    EXPECT_EQ(StorageFailures::Count(), 1);
    auto failure = StorageFailures::TakeUnannounced();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->where, File());
    EXPECT_THROW(Prefs::Save(), std::runtime_error);  // asked for explicitly, it throws
    SetAtomicWriteHookForTests({});
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("a"), 1);

    // After a failed write the same value must still reach the disk when set again.
    SetAtomicWriteHookForTests([](const fs::path&) { throw std::runtime_error("power cut"); });
    Prefs::SetInt("a", 2);
    SetAtomicWriteHookForTests({});
    Prefs::SetInt("a", 2);
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("a"), 2);
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndPrefsStartEmpty) {
    const char* bad[] = {
        "{\"a\": {\"int\": 1}",             // cut short
        "[1, 2]",                           // not an object
        "{\"a\": 5}",                       // no type
        "{\"a\": {\"int\": 1e20}}",         // not an int
        "{\"a\": {\"int\": 99999999999}}",  // out of range
        "{\"a\": {\"float\": 1e300}}",
        "{\"a\": {\"float\": 1e400}}",  // beyond a double
        "{\"a\": {\"int\": -1e309}}",
        "{\"b\": {\"string\": \"x\"}, \"a\": [1e400]}",  // anywhere in the file
        "{\"a\": {\"int\": 18446744073709551615}}",      // must not wrap round to -1
        "{\"a\": {\"int\": 9223372036854775808}}",
    };
    for (const char* text : bad) {
        fs::remove_all(data.Path());
        fs::create_directories(data.Path());
        WriteFileAtomic(File(), text);
        LogCapture log;
        Prefs::Load();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "corrupt")) << text;
        EXPECT_FALSE(Prefs::HasKey("a")) << text;
        EXPECT_EQ(ReadFileToString(data.Path() / "prefs.json.corrupt"), text);
        Prefs::SetInt("b", 1);
        EXPECT_EQ(ReadFileToString(data.Path() / "prefs.json.corrupt"), text);
    }
    // A second corrupt file never replaces the first one kept aside.
    WriteFileAtomic(File(), "garbage");
    Prefs::Load();
    EXPECT_EQ(ReadFileToString(data.Path() / "prefs.json.corrupt.1"), "garbage");
}

TEST_F(PrefsTest, AFileThatIsNotRegularIsSetAsideUnread) {
    // A FIFO would block the read until someone writes to it.
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    LogCapture log;
    Prefs::Load();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
    EXPECT_TRUE(fs::is_fifo(data.Path() / "prefs.json.corrupt"));
    Prefs::SetInt("a", 1);
    Prefs::Load();
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, DeleteAllEmptiesTheFileToo) {
    Prefs::SetInt("a", 1);
    Prefs::SetString("b", "x");
    Prefs::DeleteAll();
    Prefs::Load();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, NonFiniteFloatsRoundTrip) {
    Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    Prefs::Load();
    EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
}

}  // namespace
