// Level progress kept in the save store, as operations of SessionData.
//
// Keys (chapter c and level l 0-based, decimal, no padding):
//   LEVEL_IS_DONE_c_l (bool, absent false)   LEVEL_IS_LOCK_c_l (bool, absent true)
//   CHAPTER_IS_LOCK_c (bool, written only)   CURRENTLEVEL ("c_l", absent "NONE")
//   CURRENT_CHAPTER (int, absent 0)          LEVEL_DONE_TIME_c_l (float, absent -1)
//   Star_c_l (int, absent 0)
//   Kept on purpose: CURRENTLEVEL beside CURRENT_CHAPTER, as stored saves spell them.
#include <optional>
#include <string>

#include "progress/ResourcesManager.h"
#include "progress/SessionData.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"

namespace harfriz {

namespace {

std::string Pair(int chapter, int level) {
    return std::to_string(chapter) + "_" + std::to_string(level);
}
std::string DoneKey(int c, int l) {
    return "LEVEL_IS_DONE_" + Pair(c, l);
}
std::string LockKey(int c, int l) {
    return "LEVEL_IS_LOCK_" + Pair(c, l);
}
std::string TimeKey(int c, int l) {
    return "LEVEL_DONE_TIME_" + Pair(c, l);
}
std::string StarKey(int c, int l) {
    return "Star_" + Pair(c, l);
}

// Stands for a level with no stored time. It is compared with ==, which works because -1 is exact
// in a float; a real time must therefore not be -1.
constexpr float kNoTime = -1;

}  // namespace

bool SessionData::IsDoneLevel(int chapter, int level) const {
    if (level == 0) return true;
    // A damaged flag is rebuilt from what the level's end left beside it: a finish time (a
    // win), the next level's unlock, or for a chapter's last level the next chapter's flag.
    return SaveRead::Bool(DoneKey(chapter, level), false, [&]() -> std::optional<bool> {
        const bool last =
            chapter >= 0 && static_cast<size_t>(chapter) < chapters.size() &&
            static_cast<size_t>(level) + 1 == chapters[static_cast<size_t>(chapter)].levels.size();
        if (ORVEXAPI::HasHey(TimeKey(chapter, level)) || !SaveRead::Bool(LockKey(chapter, level + 1), true) ||
            (last && ORVEXAPI::HasHey("CHAPTER_IS_LOCK_" + std::to_string(chapter + 1))))
            return true;
        return std::nullopt;
    });
}

void SessionData::DoneLevel(int chapter, int level) const {
    ORVEXAPI::SetBool(DoneKey(chapter, level), true);
}

void SessionData::UnLockLevel(int chapter, int level) const {
    ORVEXAPI::SetBool(LockKey(chapter, level), false);
}

bool SessionData::IsLockLevel(int chapter, int level) const {
    if (level == 0) return false;
    return SaveRead::Bool(LockKey(chapter, level), true);
}

void SessionData::UnLockChapter(int chapter) const {
    ORVEXAPI::SetBool("CHAPTER_IS_LOCK_" + std::to_string(chapter), false);
}

bool SessionData::IsLockChapter(int chapter) const {
    if (chapter == 0) return false;
    // The lock follows from the star total, not from the flag UnLockChapter writes. With
    // unlockStars 30, 29 stars keep the chapter locked and 30 open it. An index outside chapters,
    // negative ones included, makes at() throw.
    return ResourcesManager::Stars() < chapters.at(static_cast<size_t>(chapter)).unlockStars;
}

int SessionData::currentChapter() const {
    return SaveRead::Int("CURRENT_CHAPTER", 0);
}

void SessionData::SetCurrentChapter(int chapter) const {
    ORVEXAPI::SetInt("CURRENT_CHAPTER", chapter);
}

float SessionData::GetTotalLevelTimeScore() const {
    float total = 0;
    for (size_t c = 0; c < chapters.size(); ++c)
        for (size_t l = 0; l < chapters[c].levels.size(); ++l)
            total += GetLevelTimeScore(static_cast<int>(c), static_cast<int>(l), *this);
    return total;
}

void SessionData::SetCurrentLevel(int chapter, int level) {
    ORVEXAPI::SetString("CURRENTLEVEL", Pair(chapter, level));
}

bool SessionData::IsCurrentLevel(int chapter, int level) {
    // "NONE" can't equal a Pair text, so with nothing stored no level is current.
    return SaveRead::String("CURRENTLEVEL", "NONE") == Pair(chapter, level);
}

void SessionData::SetLevelDoneTime(int chapter, int level, float time) {
    float old = GetLevelDoneTime(chapter, level);
    // The first time is stored whatever its value; later only a larger one replaces it.
    if (old == kNoTime || time > old) ORVEXAPI::SetFloat(TimeKey(chapter, level), time);
}

float SessionData::GetLevelDoneTime(int chapter, int level) {
    return SaveRead::Float(TimeKey(chapter, level), kNoTime);
}

float SessionData::GetLevelTimeScore(int chapter, int level, const SessionData& sessionData) {
    float stored = GetLevelDoneTime(chapter, level);
    // Returns before the table lookup, so a level without a time adds 0 to GetTotalLevelTimeScore
    // and its indices are not checked.
    if (stored == kNoTime) return 0;
    const LevelData& d =
        sessionData.chapters.at(static_cast<size_t>(chapter)).levels.at(static_cast<size_t>(level));
    return static_cast<float>(d.time) - stored;
}

int SessionData::GetLevelStars(int chapter, int level) {
    return SaveRead::Int(StarKey(chapter, level), 0);
}

void SessionData::SetLevelStars(int chapter, int level, int stars) {
    ORVEXAPI::SetInt(StarKey(chapter, level), stars);
}

}  // namespace harfriz
