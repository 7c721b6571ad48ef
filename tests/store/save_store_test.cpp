/*
 * Pins down the save store's format on disk and its behaviour across restarts, failed writes and
 * damaged files. A key is one file in the "save" folder, named by the key's Base64 and holding the
 * Base64 of the value's text, so tests can plant or read files directly and compare them with what
 * ORVEXAPI returns. Values are served from memory once loaded; Restart is what forces a new read
 * of the folder. A test that plants files therefore does so before it restarts.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/StorageFailures.h"
#include "store/ORVEXAPI.h"
#include "tests/platform/TempDataFolder.h"

using namespace harfriz;
using engine::ReadFileToString;
namespace fs = std::filesystem;

namespace {

// Gives each test its own engine on a fresh temporary folder, with helpers that look at the disk
// behind the store's back.
class SaveStoreTest : public ::testing::Test {
  protected:
    // Must stay above the harness: members are built in order of declaration, and the harness
    // takes its data folder from this one.
    harfriz_test::TempDataFolder data;
    engine::Harness h{engine::Harness::Options{.dataDir = data.Path()}};
    fs::path Folder() const { return data.Path() / "save"; }
    std::string FileText(const std::string& name) const { return ReadFileToString(Folder() / name); }
    // Counts directory entries, sub-folders included, and does not descend into them. The iterator
    // throws if the folder does not exist yet.
    size_t FileCount() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()));
    }
    // A restart of the game: a new engine reads the folder again.
    void Restart() { h.Restart(); }
};

TEST_F(SaveStoreTest, FilesHaveTheDocumentedNamesAndContents) {
    struct Case {
        // For example, 150 is stored as the text "150", which is MTUw in Base64. An empty value
        // still gets a file, an empty one, so the key exists after a restart.
        std::string key, value, file, content;
    } cases[] = {
        {"CoinCount", "150", "Q29pbkNvdW50", "MTUw"},
        {"music", "True", "bXVzaWM=", "VHJ1ZQ=="},
        {"FoundExtra.بادام", "True", "Rm91bmRFeHRyYS7YqNin2K_Yp9mF", "VHJ1ZQ=="},  // "/" in the encoded key
        {"Inventory", "", "SW52ZW50b3J5", ""},
    };
    for (const auto& c : cases) ORVEXAPI::SetString(c.key, c.value);
    EXPECT_EQ(FileCount(), std::size(cases));
    for (const auto& c : cases) {
        EXPECT_EQ(FileText(c.file), c.content) << c.key;
        EXPECT_TRUE(ORVEXAPI::HasHey(c.key)) << c.key;
    }
    Restart();
    for (const auto& c : cases) EXPECT_EQ(ORVEXAPI::GetString(c.key, "absent"), c.value) << c.key;
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 150);
    EXPECT_TRUE(ORVEXAPI::GetBool("FoundExtra.بادام", false));
}

TEST_F(SaveStoreTest, FreshInstallCreatesAnEmptyFolder) {
    // The read comes first because it makes the store load and create its folder. Asking for an
    // absent key returns the default and leaves no file behind.
    EXPECT_EQ(ORVEXAPI::GetInt("Stars", 0), 0);
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_EQ(FileCount(), 0u);
    EXPECT_FALSE(ORVEXAPI::HasHey("Stars"));
}

// Floats are written with up to 7 significant digits and doubles with up to 15, and very large or
// small numbers take an exponent of at least two digits.
TEST_F(SaveStoreTest, FloatAndDoubleTextForms) {
    struct FloatCase {
        float v;
        const char* text;
    } floats[] = {{12.5f, "12.5"},
                  {-1.0f, "-1"},
                  {1.0f / 3.0f, "0.3333333"},
                  {1e-5f, "1E-05"},
                  {123456789.0f, "1.234568E+08"},
                  {0.1f, "0.1"}};
    for (auto c : floats) {
        ORVEXAPI::SetFloat("f", c.v);
        EXPECT_EQ(ORVEXAPI::GetString("f", ""), c.text);
        // Compared with the parsed text and not with the original value, since digits can be lost:
        // 123456789 is stored as 1.234568E+08 and comes back as 123456800.
        EXPECT_EQ(ORVEXAPI::GetFloat("f", 0), SaveText::ParseFloat(c.text)) << c.text;
    }
    ORVEXAPI::SetDouble("d", 0.1);
    EXPECT_EQ(ORVEXAPI::GetString("d", ""), "0.1");
    ORVEXAPI::SetDouble("d", 1.0 / 3.0);
    EXPECT_EQ(ORVEXAPI::GetString("d", ""), "0.333333333333333");

    // An absent key gives its default after the same text round trip.
    EXPECT_EQ(ORVEXAPI::GetFloat("absent", -1), -1.0f);
    // The default is rounded to 7 digits as well, so a caller gets the same number whether the
    // value was stored or absent.
    EXPECT_EQ(ORVEXAPI::GetFloat("absent", 1.23456789f), 1.234568f);
    EXPECT_EQ(ORVEXAPI::GetDouble("absent", 0.1234567890123456789), 0.123456789012346);
    EXPECT_FALSE(ORVEXAPI::HasHey("absent"));
}

TEST_F(SaveStoreTest, RestartReadsBackEveryKeyInOrder) {
    ORVEXAPI::SetInt("CoinCount", -42);
    ORVEXAPI::SetFloat("time", 61.25f);
    ORVEXAPI::SetDouble("score", 1234.5678);
    ORVEXAPI::SetBool("TutorialEnded", true);
    ORVEXAPI::SetString("orvex.nickname", "بازیکن ۱");
    for (int i = 0; i < 50; ++i) ORVEXAPI::SetInt("level" + std::to_string(i), i * 3);
    auto before = nlohmann::json::parse(ORVEXAPI::GetDataPrefrences());
    EXPECT_EQ(before[0]["key"], "CoinCount");
    EXPECT_EQ(before[0]["value"], "-42");
    // Index 4 is the fifth key written above: before a restart, the export follows the order of
    // the first writes.
    EXPECT_EQ(before[4]["value"], "بازیکن ۱");

    Restart();
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), -42);
    EXPECT_EQ(ORVEXAPI::GetFloat("time", 0), 61.25f);
    // Eight significant digits fit within the 15 kept for a double, so an exact comparison holds
    // here.
    EXPECT_EQ(ORVEXAPI::GetDouble("score", 0), 1234.5678);
    EXPECT_TRUE(ORVEXAPI::GetBool("TutorialEnded", false));
    EXPECT_EQ(ORVEXAPI::GetString("orvex.nickname", ""), "بازیکن ۱");
    // The default of -1 is no multiple of 3 in this range, so a lost key cannot pass as a stored
    // value, not even for level0, which holds 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(ORVEXAPI::GetInt("level" + std::to_string(i), -1), i * 3);
    // Same items after the restart (the order is then the folder's).
    auto after = nlohmann::json::parse(ORVEXAPI::GetDataPrefrences());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& item : before)
        EXPECT_NE(std::find(after.begin(), after.end(), item), after.end()) << item;
}

TEST_F(SaveStoreTest, StrayFilesAreLoadedButMatchNoKey) {
    ORVEXAPI::SetInt("CoinCount", 5);
    engine::WriteFileAtomic(Folder() / "not base64!", "MTUw");
    fs::create_directories(Folder() / "sub");
    // The planted text decodes to 99, so reading sub-folders would show up as a wrong coin count.
    engine::WriteFileAtomic(Folder() / "sub" / "Q29pbkNvdW50", "OTk=");  // sub-folders are not read
    // The name has the form of a temporary file: the target's name, ".tmp~" and 16 hex digits.
    // Such a file is deleted at the next load, while a stray file of another form is kept.
    const std::string leftover = "bXVzaWM=.tmp~0123456789abcdef";        // a write cut short by a crash
    engine::WriteFileAtomic(Folder() / leftover, "VHJ1");
    Restart();
    // The capture can start after Restart because the folder is read at the first access, which is
    // the GetInt below.
    engine::LogCapture log;
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 5);
    EXPECT_FALSE(ORVEXAPI::HasHey("music"));
    EXPECT_FALSE(fs::exists(Folder() / leftover));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, leftover));
    EXPECT_TRUE(fs::exists(Folder() / "not base64!"));
    // The stray item has no decodable key: the export says which file it is.
    try {
        ORVEXAPI::GetDataPrefrences();
        ADD_FAILURE();
    } catch (const SaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("not base64!"), std::string::npos) << e.what();
    }
}

TEST_F(SaveStoreTest, BadStoredTextsRaiseFormatErrors) {
    fs::create_directories(Folder());
    engine::WriteFileAtomic(Folder() / "Q29pbkNvdW50", "M!Uw");  // CoinCount, not Base64
    engine::WriteFileAtomic(Folder() / "bXVzaWM=", "IFRSVUUg");  // music = " TRUE "
    engine::WriteFileAtomic(Folder() / "U3RhcnM=", "YWJj");      // Stars = "abc"
    Restart();
    // A damaged value still counts as present; the error comes when it is read.
    EXPECT_TRUE(ORVEXAPI::HasHey("CoinCount"));
    EXPECT_THROW(ORVEXAPI::GetString("CoinCount", ""), SaveFormatError);
    EXPECT_THROW(ORVEXAPI::GetInt("CoinCount", 0), SaveFormatError);
    // Flags are read without regard to case or surrounding spaces, so " TRUE " is true.
    EXPECT_TRUE(ORVEXAPI::GetBool("music", false));
    try {
        ORVEXAPI::GetInt("Stars", 0);
        ADD_FAILURE();
    } catch (const SaveFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Stars"), std::string::npos) << e.what();
    }
    EXPECT_THROW(ORVEXAPI::GetFloat("Stars", 0), SaveFormatError);
    EXPECT_EQ(ORVEXAPI::GetString("Stars", ""), "abc");  // the store is unchanged
    // A new value repairs a corrupt one.
    ORVEXAPI::SetInt("CoinCount", 10);
    Restart();
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 10);
}

TEST_F(SaveStoreTest, UnchangedWriteTouchesNothing) {
    ORVEXAPI::SetInt("CoinCount", 150);
    const fs::path file = Folder() / "Q29pbkNvdW50";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Setting the file's time back a day makes a rewrite visible even where file times are coarse.
    fs::last_write_time(file, old);
    ORVEXAPI::SetInt("CoinCount", 150);
    // An int and a string with the same text are the same value to the store, so this write is
    // skipped too.
    ORVEXAPI::SetString("CoinCount", "150");
    EXPECT_EQ(fs::last_write_time(file), old);
    ORVEXAPI::SetInt("CoinCount", 151);
    EXPECT_NE(fs::last_write_time(file), old);
    EXPECT_EQ(FileText("Q29pbkNvdW50"), "MTUx");
}

TEST_F(SaveStoreTest, WriteInterruptedBeforeRenameKeepsTheOldValue) {
    ORVEXAPI::SetInt("CoinCount", 150);
    // Crash between flush and rename: the flushed temporary stays behind as a crash would leave it.
    engine::SetAtomicWriteHookForTests([](const fs::path& tmp) {
        // The hook runs while the temporary file exists under its own name. The hard link keeps
        // its content under a second name even if the failed write cleans up after itself.
        fs::create_hard_link(tmp, tmp.parent_path() / "Q29pbkNvdW50.tmp~00000000deadbeef");
        throw std::system_error(std::make_error_code(std::errc::io_error), "power cut");
    });
    EXPECT_NO_THROW(ORVEXAPI::SetInt("CoinCount", 20));  // reported, not thrown
    EXPECT_EQ(engine::StorageFailures::Count(), 1);
    engine::SetAtomicWriteHookForTests({});
    EXPECT_EQ(FileText("Q29pbkNvdW50"), "MTUw");
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 20);  // still in memory until the process ends

    // The same value again must reach the disk, not be skipped as unchanged.
    ORVEXAPI::SetInt("CoinCount", 20);
    // The check for unchanged values has to go by what reached the disk. Compared with memory
    // alone, 20 would look saved already and the file would keep 150.
    EXPECT_EQ(FileText("Q29pbkNvdW50"), "MjA=");

    engine::SetAtomicWriteHookForTests([](const fs::path&) { throw std::runtime_error("power cut"); });
    ORVEXAPI::SetInt("CoinCount", 7);
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 7);
    engine::SetAtomicWriteHookForTests({});
    Restart();
    // The failed 7 lived in memory alone, so the restart brings back 20, the last value that
    // reached the disk.
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 20);
    EXPECT_FALSE(fs::exists(Folder() / "Q29pbkNvdW50.tmp~00000000deadbeef"));
    EXPECT_EQ(FileCount(), 1u);
}

TEST_F(SaveStoreTest, ClearSaveEmptiesFolderAndPrefs) {
    ORVEXAPI::SetInt("CoinCount", 150);
    ORVEXAPI::SetBool("music", false);
    engine::Prefs::SetInt("NotifCode", 4);
    fs::create_directories(Folder() / "sub");
    ORVEXAPI::ClearSave();
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_EQ(FileCount(), 0u);
    // The defaults here and for music differ from the values stored above, so a leftover value
    // would be noticed.
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", -1), -1);
    EXPECT_TRUE(ORVEXAPI::GetBool("music", true));
    EXPECT_FALSE(engine::Prefs::HasKey("NotifCode"));
    // Loading the preferences again shows that the key is gone from their file and not just from
    // memory.
    engine::Prefs::Load();
    EXPECT_FALSE(engine::Prefs::HasKey("NotifCode"));
    EXPECT_EQ(nlohmann::json::parse(ORVEXAPI::GetDataPrefrences()), nlohmann::json::array());
    Restart();
    EXPECT_FALSE(ORVEXAPI::HasHey("CoinCount"));
}

TEST_F(SaveStoreTest, RejectsKeysAndValuesThatAreNotText) {
    EXPECT_THROW(ORVEXAPI::SetString("", "x"), std::invalid_argument);
    // The byte 0xff occurs nowhere in UTF-8, and 0xc3 opens a two-byte character that the value
    // below never completes.
    EXPECT_THROW(ORVEXAPI::SetString("bad\xff", "x"), std::invalid_argument);
    EXPECT_THROW(ORVEXAPI::SetString("k", "\xc3"), std::invalid_argument);
    EXPECT_FALSE(ORVEXAPI::HasHey("k"));
    EXPECT_EQ(FileCount(), 0u);
}

TEST_F(SaveStoreTest, FollowsTheDataFolder) {
    ORVEXAPI::SetInt("CoinCount", 1);
    {
        harfriz_test::TempDataFolder other;
        // The new temporary folder becomes the data folder at once, and the store has to notice
        // this without a restart. Otherwise it would answer with the 1 from the first folder.
        EXPECT_FALSE(ORVEXAPI::HasHey("CoinCount"));
        ORVEXAPI::SetInt("CoinCount", 2);
        EXPECT_EQ(ReadFileToString(other.Path() / "save" / "Q29pbkNvdW50"), "Mg==");
    }
    // Points the store back at the first folder, where the 1 must be untouched by the 2 written to
    // the other.
    engine::Paths::SetDataFolderOverride(data.Path());
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 1);
}

}  // namespace
