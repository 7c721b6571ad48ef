// The shipped level data: every file under assets/levels passes the level validator (the
// checks the game makes when it loads the data and the editing checks, as `harfriz-levels
// validate` runs them), and every target word is a word of the game's dictionary, so a
// player who spells it is never told it is wrong by a word list that does not know it; chapters open before a
// good player has to wait, each has its own backdrop and music, and each is harder than the one before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Editing.h"
#include "Stats.h"
#include "board/NeverWords.h"
#include "board/WordList.h"
#include "engine/platform/Paths.h"
#include "progress/BoardText.h"
#include "progress/SessionData.h"

using namespace harfriz;

namespace {

std::vector<std::filesystem::path> ShippedLevelFiles() {
    std::vector<std::filesystem::path> files;
    const auto dir = engine::Paths::SourceAssetsFolder() / "levels";
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ShippedLevels, PassTheValidatorAndUseDictionaryWords) {
    const auto files = ShippedLevelFiles();
    ASSERT_FALSE(files.empty()) << "no level files under assets/levels";
    ASSERT_NE(
        std::find(files.begin(), files.end(), engine::Paths::SourceAssetsFolder() / SessionData::kAssetPath),
        files.end())
        << "the game's own level file is missing";

    WordList dictionary;
    const auto dictPath = engine::Paths::FindAsset("words.txt");
    ASSERT_FALSE(dictPath.empty()) << "the dictionary (words.txt) has not been built";
    ASSERT_TRUE(dictionary.LoadFile(dictPath));

    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        SessionData data;
        const auto issues =
            SessionData::Check(Read(file), file.string(), SessionData::kYeFrom, SessionData::kYeTo, &data);
        // Warnings too: a shipped stage never spells one of its words inside another.
        for (const auto& i : issues) ADD_FAILURE() << i.message;
        ASSERT_FALSE(data.chapters.empty());
        // And the editing checks of the level tool: no title gives a word away, no chunk is
        // recycled, no word is worn out, and the curve never dips.
        for (const auto& i : levels::EditingIssues(data)) ADD_FAILURE() << i.message;

        size_t words = 0;
        for (size_t c = 0; c < data.chapters.size(); ++c)
            for (size_t l = 0; l < data.chapters[c].levels.size(); ++l) {
                const auto& chunks = data.chapters[c].levels[l].chunks;
                for (size_t k = 0; k < chunks.size(); ++k)
                    for (const std::string& stored : chunks[k].words) {
                        // The board holds the word after the scene's ye substitution, without spaces.
                        const std::string w =
                            SessionData::YeSubstitute(stored, SessionData::kYeFrom, SessionData::kYeTo);
                        EXPECT_TRUE(dictionary.IsExist(w) || dictionary.IsExist(boardtext::RemoveSpaces(w)))
                            << data.Where(static_cast<int>(c), static_cast<int>(l), static_cast<int>(k))
                            << "\"" << w << "\" is not in the dictionary";
                        ++words;
                    }
            }
        EXPECT_GT(words, 0u);
    }
}

}  // namespace

namespace {

// The music tracks the sound generator made (audio/sounds.txt: name, kind, seconds).
std::set<std::string> MusicTracks() {
    std::set<std::string> names;
    const auto list = engine::Paths::FindAsset("audio/sounds.txt");
    std::istringstream in(list.empty() ? std::string() : Read(list));
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, kind;
        if (std::getline(fields, name, '\t') && std::getline(fields, kind, '\t') && kind == "music")
            names.insert(name);
    }
    return names;
}

}  // namespace

TEST(ShippedLevels, ChaptersOpenEarlyLookAndSoundTheirOwnAndGetHarder) {
    auto data = SessionData::LoadAsset();
    const auto tracks = MusicTracks();
    ASSERT_FALSE(tracks.empty()) << "the sounds have not been generated";
    int starsBefore = 0;
    double previousDifficulty = 0;
    for (size_t c = 0; c < data->chapters.size(); ++c) {
        const auto& ch = data->chapters[c];
        SCOPED_TRACE("chapter " + std::to_string(c + 1));
        // A player who earns two thirds of the stars on offer never waits for a chapter.
        EXPECT_LE(ch.unlockStars * 3, starsBefore * 2);
        EXPECT_TRUE(std::filesystem::is_regular_file(engine::Paths::SourceAssetsFolder() / ch.background))
            << ch.background;
        EXPECT_TRUE(tracks.count(ch.musicName)) << ch.musicName;
        if (c > 0) {
            EXPECT_NE(ch.background, data->chapters[c - 1].background);
            EXPECT_NE(ch.musicName, data->chapters[c - 1].musicName);
        }
        double difficulty = 0;
        for (const auto& lv : ch.levels) {
            const levels::LevelFigures f = levels::Figures(lv);
            difficulty += f.difficulty / static_cast<double>(ch.levels.size());
            starsBefore += f.chunks;
        }
        EXPECT_GT(difficulty, previousDifficulty);
        previousDifficulty = difficulty;
    }
}

// The list of words never to accept as extra words names dictionary words (an entry the
// dictionary lacks excludes nothing) and no target word of a level.
TEST(ShippedNeverList, NamesDictionaryWordsThatNoLevelAsksFor) {
    const WordList& never = NeverWords::Shipped();
    EXPECT_GT(never.Size(), 0u);
    WordList dictionary;
    ASSERT_TRUE(dictionary.LoadFile(engine::Paths::FindAsset("words.txt")));
    std::ifstream in(engine::Paths::FindAsset(NeverWords::kAssetPath));
    std::set<std::string> listed;
    for (std::string line; std::getline(in, line);) {
        std::string w(boardtext::Trim(line));
        if (w.empty() || w[0] == '#') continue;
        EXPECT_TRUE(dictionary.IsExist(w)) << "\"" << w << "\" is not in the dictionary";
        listed.insert(w);
    }
    for (const auto& file : ShippedLevelFiles()) {
        SessionData data;
        SessionData::Check(Read(file), file.string(), SessionData::kYeFrom, SessionData::kYeTo, &data);
        for (const auto& ch : data.chapters)
            for (const auto& lv : ch.levels)
                for (const auto& chunk : lv.chunks)
                    for (const std::string& w : chunk.words)
                        EXPECT_EQ(listed.count(boardtext::RemoveSpaces(w)), 0u) << w << " is a target word";
    }
}
