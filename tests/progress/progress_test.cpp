/*
 * Checks how player progress is stored and how it combines with the level data. SessionData
 * supplies the limits and star thresholds, while done marks, locks, finish times and stars are
 * saved under separate keys. Readers must cope with absent entries, because a fresh install has
 * none and reading must not create them.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "progress/ResourcesManager.h"
#include "progress/SessionData.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;

namespace {

// Two chapters of three levels; chapter 1 opens at 8 stars.
std::shared_ptr<SessionData> SmallData(int unlock1 = 8) {
    auto d = std::make_shared<SessionData>();
    for (int c = 0; c < 2; ++c) {
        SessionData::ChapterData ch;
        ch.unlockStars = c == 0 ? 0 : unlock1;
        for (int l = 0; l < 3; ++l) {
            SessionData::LevelData lv;
            // Limits of 100, 200 and 300 for the three levels, the same in both chapters. The time
            // scores below are worked out from these.
            lv.time = 100 * (l + 1);
            lv.chunks.push_back({"", {"آب"}});
            ch.levels.push_back(lv);
        }
        d->chapters.push_back(ch);
    }
    return d;
}

class ProgressTest : public ::testing::Test {
  protected:
    engine::Harness h;
    // Held by the fixture and not by the engine, so the same level data is still there after
    // h.Restart() and just the saved progress is put to the test.
    std::shared_ptr<SessionData> data = SmallData();
};

}  // namespace

TEST_F(ProgressTest, FreshInstall) {
    for (int c = 0; c < 2; ++c)
        for (int l = 0; l < 3; ++l) {
            // The first level of each chapter starts out done and unlocked, even in chapter 1,
            // which is itself still locked.
            EXPECT_EQ(data->IsDoneLevel(c, l), l == 0) << c << "," << l;
            EXPECT_EQ(data->IsLockLevel(c, l), l != 0) << c << "," << l;
            EXPECT_FALSE(SessionData::IsCurrentLevel(c, l));
            // -1 means no time has been stored. Zero cannot serve for that, as it is a valid
            // finish time.
            EXPECT_EQ(SessionData::GetLevelDoneTime(c, l), -1);
            EXPECT_EQ(SessionData::GetLevelStars(c, l), 0);
        }
    EXPECT_FALSE(data->IsLockChapter(0));
    EXPECT_TRUE(data->IsLockChapter(1));
    EXPECT_EQ(data->currentChapter(), 0);
    EXPECT_EQ(data->GetTotalLevelTimeScore(), 0);
    // Reading wrote nothing.
    EXPECT_FALSE(ORVEXAPI::HasHey("LEVEL_IS_DONE_0_0"));
    EXPECT_FALSE(ORVEXAPI::HasHey("CURRENTLEVEL"));
}

TEST_F(ProgressTest, DoneLockAndCurrentEntriesUseTheirKeys) {
    data->DoneLevel(1, 2);
    data->UnLockLevel(1, 2);
    data->DoneLevel(0, 0);
    data->UnLockChapter(2);  // past the last chapter: written, never read
    SessionData::SetCurrentLevel(2, 7);
    data->SetCurrentChapter(1);
    // The defaults in these reads are the opposite of what is expected, so a missing or misspelt
    // key fails the check.
    EXPECT_TRUE(ORVEXAPI::GetBool("LEVEL_IS_DONE_1_2", false));
    EXPECT_FALSE(ORVEXAPI::GetBool("LEVEL_IS_LOCK_1_2", true));
    EXPECT_TRUE(ORVEXAPI::GetBool("LEVEL_IS_DONE_0_0", false));
    EXPECT_FALSE(ORVEXAPI::GetBool("CHAPTER_IS_LOCK_2", true));
    EXPECT_EQ(ORVEXAPI::GetString("CURRENTLEVEL", ""), "2_7");
    EXPECT_EQ(ORVEXAPI::GetInt("CURRENT_CHAPTER", -1), 1);

    h.Restart();  // a restart keeps it all
    EXPECT_TRUE(data->IsDoneLevel(1, 2));
    EXPECT_FALSE(data->IsLockLevel(1, 2));
    EXPECT_TRUE(data->IsLockLevel(1, 1));
    EXPECT_TRUE(SessionData::IsCurrentLevel(2, 7));
    EXPECT_FALSE(SessionData::IsCurrentLevel(7, 2));
    EXPECT_EQ(data->currentChapter(), 1);
}

TEST_F(ProgressTest, FinishTimeKeepsTheLargest) {
    // 30 after 40 must leave 40 in place, and an equal time changes nothing.
    struct Step {
        float time, stored;
    } steps[] = {{40, 40}, {30, 40}, {50, 50}, {50, 50}};
    for (auto s : steps) {
        SessionData::SetLevelDoneTime(0, 1, s.time);
        EXPECT_EQ(SessionData::GetLevelDoneTime(0, 1), s.stored) << "after " << s.time;
    }
    // A win at 0 s is a time like any other.
    SessionData::SetLevelDoneTime(1, 0, 0);
    EXPECT_EQ(SessionData::GetLevelDoneTime(1, 0), 0);
}

TEST_F(ProgressTest, TimeScoresSumTheLimitsMinusTheStoredTimes) {
    SessionData::SetLevelDoneTime(0, 1, 150.5f);  // limit 200
    SessionData::SetLevelDoneTime(1, 2, 20);      // limit 300
    // 200 - 150.5 = 49.5.
    EXPECT_FLOAT_EQ(SessionData::GetLevelTimeScore(0, 1, *data), 49.5f);
    // A level without a stored time scores 0. Subtracting its -1 from the limit would give 301
    // instead.
    EXPECT_EQ(SessionData::GetLevelTimeScore(0, 2, *data), 0);
    // The second finished level adds 300 - 20 = 280, and the four unfinished ones add nothing.
    EXPECT_FLOAT_EQ(data->GetTotalLevelTimeScore(), 49.5f + 280);
}

TEST_F(ProgressTest, ChaptersOpenByStarTotal) {
    ResourcesManager::SetStars(7);
    EXPECT_TRUE(data->IsLockChapter(1));
    // The threshold is inclusive: 7 stars keep the chapter locked and exactly 8 open it.
    ResourcesManager::SetStars(8);
    EXPECT_FALSE(data->IsLockChapter(1));
    auto free = SmallData(0);
    // Back to no stars, so the chapter can be open just because its own threshold is 0.
    ResourcesManager::SetStars(0);
    EXPECT_FALSE(free->IsLockChapter(1));
}
