// The chapter/level data asset: chapters of levels, each level a sequence of chunks of
// target words. Read from a JSON file (assets/levels/levels.json) and checked as it is
// read, so that bad data stops with a message naming the file, chapter, level and chunk
// instead of breaking a board later.
//
// File format (fields marked ? may be left out and then take the default in brackets;
// sprite, video and music fields are asset names and may be empty strings):
//   {"title"?: str [""], "chapters": [{"title": str, "background"?: str [""],
//     "bgBlur"?: str [""], "bgVideo"?: str [""], "musicName"?: str [""],
//     "unlockStars"?: int [10], "levels": [{"title": str, "time"?: int [300],
//     "coinPrize": int, "words"?: [str] [[]], "chunks": [{"title": str, "words": [str]}]}]}]}
//
// What a board can play, checked for every chunk word: at least two letters; no two words
// of a chunk equal once spaces are removed (the board would resolve both to the first);
// only the ordinary space between letters, never at a word's edge; no other white space, no
// zero-width or control character; at most kMaxWordLength characters; at most kMaxChunks
// chunks in a level. A word that can be read inside another word of its chunk (forwards or
// backwards) is playable but confusing, and is reported as a warning.
//
// The progress operations of this class (done, locked and current levels, finish times)
// live with the rest of the level progress in progress/.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace harfriz {

// Bad level data. The message names the file and, where it applies, the chapter, level and
// chunk (1-based, as authors count them) and the problem.
class LevelDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SessionData {
  public:
    struct Chunk {
        std::string title;
        std::vector<std::string> words;
    };
    struct LevelData {
        std::string title;
        int time = 300;
        int coinPrize = 0;
        std::vector<std::string> words;
        std::vector<Chunk> chunks;
    };
    struct ChapterData {
        std::string title;
        std::string background;
        std::string bgBlur;
        std::string bgVideo;
        std::string musicName;
        int unlockStars = 10;
        std::vector<LevelData> levels;
    };

    std::string title;
    std::vector<ChapterData> chapters;
    // Where the data came from ("levels.json", a path or a test name); used in messages.
    std::string source;

    // The ye substitution of the shipped data: Arabic ye (U+064A) becomes Persian ye
    // (U+06CC), the form the dictionary and the board letters use.
    static const std::string kYeFrom;
    static const std::string kYeTo;
    static constexpr const char* kAssetPath = "levels/levels.json";

    // The longest word, in characters with its spaces (a space takes a place on the board).
    // At the camera's smallest size (a half-height of 8.5 units, the framing of any board
    // up to about four columns wide in portrait) the view from the board's floor up to the
    // current word display holds eight rows, and a vertical word stands as one column of its
    // letters: a word alone never makes the camera zoom out for its height (two stacked in
    // one column do, and the camera follows).
    static constexpr size_t kMaxWordLength = 8;
    // The heads-up display has a star for each chunk, five of them.
    static constexpr size_t kMaxChunks = 5;

    struct Issue {
        enum class Severity { Error, Warning };
        Severity severity = Severity::Error;
        std::string message;
    };

    // When the rules on the levels' words (CheckLevelContent) are checked: as the data is
    // read, or each level's by CheckLevel when it is played. The game reads every level but
    // plays one at a time, so its start checks only the level it opens.
    enum class WordRules { Now, WhenPlayed };

    // Reads and checks a whole data file. Throws LevelDataError with the first error
    // (the message says how many more there are).
    static std::shared_ptr<SessionData> LoadFile(const std::filesystem::path& path,
                                                 const std::string& yeFrom = kYeFrom,
                                                 const std::string& yeTo = kYeTo,
                                                 WordRules rules = WordRules::Now);
    static std::shared_ptr<SessionData> LoadText(const std::string& json, const std::string& source,
                                                 const std::string& yeFrom = kYeFrom,
                                                 const std::string& yeTo = kYeTo,
                                                 WordRules rules = WordRules::Now);
    // The shipped asset, found with engine::Paths::FindAsset(kAssetPath).
    static std::shared_ptr<SessionData> LoadAsset(WordRules rules = WordRules::Now);

    // Every problem of a data text, errors and warnings, without throwing. `out` receives
    // the data read so far (complete when there are no errors) when it is not null.
    static std::vector<Issue> Check(const std::string& json, const std::string& source,
                                    const std::string& yeFrom, const std::string& yeTo,
                                    SessionData* out = nullptr, WordRules rules = WordRules::Now);
    // The rules that need the words of a level, for data built in code or checked again
    // with a scene's own substitution (with WhenPlayed only those on the whole data).
    std::vector<Issue> CheckContent(const std::string& yeFrom, const std::string& yeTo,
                                    WordRules rules = WordRules::Now) const;

    // The check a level load makes: the chapter and level exist, `yeFrom` is not empty and
    // the level's chunks are playable. Throws LevelDataError; the level's warnings go to
    // the developer log and the level plays.
    void CheckLevel(int chapter, int level, const std::string& yeFrom, const std::string& yeTo) const;

    // Every occurrence of `yeFrom` replaced by `yeTo` (an empty `yeFrom` changes nothing).
    static std::string YeSubstitute(const std::string& text, const std::string& yeFrom,
                                    const std::string& yeTo);

    // "file: chapter 2, level 5, chunk 1: " (0-based arguments, -1 = not applicable).
    std::string Where(int chapter, int level = -1, int chunk = -1) const;

    // ---- progress (progress/SessionProgress.cpp) ----
    // Entries in the save store, chapter and level 0-based in the keys. Level 0 of every
    // chapter counts as done and unlocked; chapter 0 is never locked, any other while the
    // star total is below its unlockStars.
    bool IsDoneLevel(int chapter, int level) const;
    void DoneLevel(int chapter, int level) const;
    void UnLockLevel(int chapter, int level) const;
    bool IsLockLevel(int chapter, int level) const;
    void UnLockChapter(int chapter) const;
    // Indexes `chapters`: the chapter must exist.
    bool IsLockChapter(int chapter) const;
    // The chapter the map centres on ("CURRENT_CHAPTER", absent 0).
    int currentChapter() const;
    void SetCurrentChapter(int chapter) const;
    // Sum of GetLevelTimeScore over every level of the asset.
    float GetTotalLevelTimeScore() const;
    // Records the last level loaded into the game scene.
    static void SetCurrentLevel(int chapter, int level);
    static bool IsCurrentLevel(int chapter, int level);
    // Keeps the largest elapsed time over all wins of the level.
    static void SetLevelDoneTime(int chapter, int level, float time);
    // -1 when the level was never won.
    static float GetLevelDoneTime(int chapter, int level);
    // The level's limit minus its stored time; 0 when none is stored. Indexes the asset.
    static float GetLevelTimeScore(int chapter, int level, const SessionData& sessionData);
    // The stars earned in a level ("Star_" + chapter + "_" + level, absent 0).
    static int GetLevelStars(int chapter, int level);
    static void SetLevelStars(int chapter, int level, int stars);

  private:
    void CheckLevelContent(int chapter, int level, const std::string& yeFrom, const std::string& yeTo,
                           std::vector<Issue>& out) const;
};

}  // namespace harfriz
