// Related keys written as one, writes that cannot reach the disk, and damaged values.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/StorageFailures.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "tests/platform/TempDataFolder.h"

using namespace harfriz;
using engine::ReadFileToString;
using engine::StorageFailures;
namespace fs = std::filesystem;

namespace {

class SaveGroupTest : public ::testing::Test {
  protected:
    harfriz_test::TempDataFolder data;
    engine::Harness h{engine::Harness::Options{.dataDir = data.Path()}};
    fs::path Folder() const { return data.Path() / "save"; }
    fs::path Journal() const { return data.Path() / "save.journal"; }
    // A restart of the game: a new engine reads the folder again.
    void Restart() { h.Restart(); }
    // Fails the n-th atomic write from now on (1 = the next one), once.
    static void FailWrite(int n) {
        auto left = std::make_shared<int>(n);
        engine::SetAtomicWriteHookForTests([left](const fs::path&) {
            if (--*left == 0) throw std::runtime_error("disk full");
        });
    }
    void TearDown() override { engine::SetAtomicWriteHookForTests({}); }
    // A level end's related keys.
    static void LevelEnd(int coins, int stars) {
        SaveGroup group;
        ORVEXAPI::SetInt("CoinCount", coins);
        ORVEXAPI::SetInt("Star_0_2", stars);
        ORVEXAPI::SetInt("Stars", stars);
        ORVEXAPI::SetBool("LEVEL_IS_DONE_0_2", true);
    }
    static std::string Snapshot() {
        return std::to_string(ORVEXAPI::GetInt("CoinCount", 0)) + " " +
               std::to_string(ORVEXAPI::GetInt("Star_0_2", 0)) + " " +
               std::to_string(ORVEXAPI::GetInt("Stars", 0)) + " " +
               (ORVEXAPI::GetBool("LEVEL_IS_DONE_0_2", false) ? "done" : "open");
    }
};

}  // namespace

TEST_F(SaveGroupTest, AGroupReachesTheDiskWhenItEndsAndLeavesNoJournal) {
    {
        SaveGroup outer;
        LevelEnd(60, 3);  // a nested group: nothing written when it ends
        EXPECT_FALSE(fs::exists(Folder() / "Q29pbkNvdW50"));
        EXPECT_EQ(Snapshot(), "60 3 3 done");  // memory has it at once
    }
    EXPECT_EQ(ReadFileToString(Folder() / "Q29pbkNvdW50"), "NjA=");  // one file per key, as ever
    EXPECT_FALSE(fs::exists(Journal()));
    Restart();
    EXPECT_EQ(Snapshot(), "60 3 3 done");
}

TEST_F(SaveGroupTest, CutShortAnywhereTheNextStartHasAllOrNothing) {
    // Write 1 is the journal, writes 2..5 the keys' files.
    for (int failAt = 1; failAt <= 5; ++failAt) {
        ORVEXAPI::ClearSave();
        LevelEnd(10, 1);
        FailWrite(failAt);
        LevelEnd(60, 3);
        engine::SetAtomicWriteHookForTests({});
        EXPECT_EQ(Snapshot(), "60 3 3 done") << failAt;  // play goes on from memory
        Restart();
        EXPECT_EQ(Snapshot(), failAt == 1 ? "10 1 1 done" : "60 3 3 done") << failAt;
        EXPECT_FALSE(fs::exists(Journal())) << failAt;
    }
}

TEST_F(SaveGroupTest, AWriteAfterAStuckJournalIsNotUndoneByIt) {
    FailWrite(3);  // the journal lands, a key's file does not: the journal stays
    LevelEnd(60, 3);
    engine::SetAtomicWriteHookForTests({});
    ASSERT_TRUE(fs::exists(Journal()));
    ORVEXAPI::SetInt("CoinCount", 75);  // a later single write of a key in that journal
    Restart();
    EXPECT_EQ(Snapshot(), "75 3 3 done");
    EXPECT_FALSE(fs::exists(Journal()));
}

TEST_F(SaveGroupTest, ADamagedJournalIsSetAsideUnapplied) {
    LevelEnd(10, 1);
    engine::WriteFileAtomic(Journal(), "harfriz-save-journal 1\nQ29pbkNvdW50 OTk5\n");  // no "end"
    Restart();
    EXPECT_EQ(Snapshot(), "10 1 1 done");
    EXPECT_TRUE(fs::exists(data.Path() / "save.journal.damaged"));
}

TEST_F(SaveGroupTest, AFailedWriteIsReportedOnceAndKeptInMemory) {
    // A directory where the key's file should be, as a tampered folder might hold.
    fs::create_directories(Folder() / "Q29pbkNvdW50" / "x");
    Restart();
    EXPECT_NO_THROW(ORVEXAPI::SetInt("CoinCount", 5));
    EXPECT_NO_THROW(LevelEnd(6, 1));
    EXPECT_EQ(ORVEXAPI::GetInt("CoinCount", 0), 6);
    EXPECT_GE(StorageFailures::Count(), 2);
    auto first = StorageFailures::TakeUnannounced();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->where, Folder());
    EXPECT_FALSE(StorageFailures::TakeUnannounced());  // the player is told once
}

TEST_F(SaveGroupTest, AnUnreadableValueReadsAsAbsentIsSetAsideAndCanBeWrittenAgain) {
    struct Case {
        const char* key;
        const char* file;
        std::function<std::string()> read;  // through SaveRead, the way the game reads it
        std::string absent;
    } cases[] = {
        {"TutorialEnded",
         "VHV0b3JpYWxFbmRlZA==", [] { return std::to_string(SaveRead::Bool("TutorialEnded", false)); }, "0"},
        {"CoinCount", "Q29pbkNvdW50", [] { return std::to_string(SaveRead::Int("CoinCount", 7)); }, "7"},
        {"LEVEL_DONE_TIME_0_1", "TEVWRUxfRE9ORV9USU1FXzBfMQ==",
         [] { return std::to_string(SaveRead::Float("LEVEL_DONE_TIME_0_1", -1)); }, std::to_string(-1.0f)},
        {"CURRENTLEVEL", "Q1VSUkVOVExFVkVM", [] { return SaveRead::String("CURRENTLEVEL", "NONE"); }, "NONE"},
    };
    fs::create_directories(Folder());
    for (const char* damage : {"not base64!", "YWJj" /* "abc": Base64, but no number or flag */}) {
        for (const auto& c : cases) {
            if (std::string(c.key) == "CURRENTLEVEL" && std::string(damage) == "YWJj")
                continue;  // "abc" is a text
            fs::remove_all(data.Path() / "save.damaged");
            engine::WriteFileAtomic(Folder() / c.file, damage);
            Restart();
            if (std::string(damage) != "YWJj") {  // the store itself still refuses it
                EXPECT_THROW(ORVEXAPI::GetString(c.key, ""), SaveFormatError) << c.key;
            }
            engine::LogCapture log;
            EXPECT_EQ(c.read(), c.absent) << c.key << " " << damage;
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.key)) << c.key;
            EXPECT_EQ(ReadFileToString(data.Path() / "save.damaged" / c.file), damage) << c.key;  // kept
            EXPECT_FALSE(fs::exists(Folder() / c.file));
            ORVEXAPI::SetString(c.key, "1");
            Restart();
            EXPECT_EQ(ORVEXAPI::GetString(c.key, ""), "1") << c.key;
        }
    }
}
