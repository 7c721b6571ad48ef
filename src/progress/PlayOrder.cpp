/*
 * Walks chapters and levels in order to find where play goes on, using the raw done flags from the
 * save store and the lock and star rules of SessionData.
 */
#include "progress/PlayOrder.h"

#include <string>

#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"

namespace harfriz {

LevelRef NextLevelToPlay(const SessionData& data) {
    for (size_t c = 0; c < data.chapters.size(); ++c)
        for (size_t l = 0; l < data.chapters[c].levels.size(); ++l) {
            // The raw flag: the lock rules' "level 0 is done" would skip every chapter's start.
            std::string key = "LEVEL_IS_DONE_" + std::to_string(c) + "_" + std::to_string(l);
            if (!SaveRead::Bool(key, false)) return {static_cast<int>(c), static_cast<int>(l)};
        }
    return {};
}

int LevelNumber(const SessionData& data, int chapter, int level) {
    int earlier = 0;
    // With chapters of 5 and 4 levels, chapter 1, level 2 gives 5 + 2 + 1 = 8.
    for (int c = 0; c < chapter && static_cast<size_t>(c) < data.chapters.size(); ++c)
        earlier += static_cast<int>(data.chapters[static_cast<size_t>(c)].levels.size());
    return earlier + level + 1;
}

LevelRef LevelToContinue(const SessionData& data) {
    LevelRef at = NextLevelToPlay(data);
    return data.IsLockChapter(at.chapter) ? FirstLevelMissingStars(data) : at;
}

LevelRef FirstLevelMissingStars(const SessionData& data) {
    for (size_t c = 0; c < data.chapters.size(); ++c) {
        if (data.IsLockChapter(static_cast<int>(c))) continue;
        for (size_t l = 0; l < data.chapters[c].levels.size(); ++l) {
            int ci = static_cast<int>(c), li = static_cast<int>(l);
            if (data.IsLockLevel(ci, li)) continue;
            // A level counts one possible star per chunk: 2 stars with 3 chunks is picked, 3 stars
            // is passed over.
            if (SessionData::GetLevelStars(ci, li) <
                static_cast<int>(data.chapters[c].levels[l].chunks.size()))
                return {ci, li};
        }
    }
    // The same value as a real hit on the first level, so a caller cannot tell the two apart.
    return {};
}

}  // namespace harfriz
