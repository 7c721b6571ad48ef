// The list of dictionary words never accepted as extra words: its format and its errors,
// and a bad shipped list stopping the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/NeverWords.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Paths.h"
#include "scenes/Scenes.h"

using namespace harfriz;

// The three escaped bytes are the UTF-8 byte order mark. It stands before the first "#", so that
// line is a comment only if the mark is dropped first. The size of 2 also shows that the blank
// line and the indented comment add no entry, and the last word needs no newline after it.
TEST(NeverWordsTest, CommentsBlankLinesAndWhiteSpaceAroundWordsAreSkipped) {
    WordList list =
        NeverWords::Parse("\xEF\xBB\xBF# a comment\n\n  زیم \r\n\t# indented comment\nیرت", "never.txt");
    EXPECT_EQ(list.Size(), 2u);
    EXPECT_TRUE(list.IsExist("زیم"));
    EXPECT_TRUE(list.IsExist("یرت"));
    EXPECT_FALSE(list.IsExist("# a comment"));
}

TEST(NeverWordsTest, ABadLineIsNamedWithItsNumberAndTheOthersCounted) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"زیم\nیر\n", "never.txt: line 2: shorter than three letters"},
        {"زیم\nزی م\n", "never.txt: line 2: white space inside a word"},
        {"abc\n", "never.txt: line 1: an ASCII character"},
        {"ز\x01یم\n", "never.txt: line 1: a control character"},
        {"ز\xFFیم\n", "never.txt: line 1: not valid UTF-8"},
        {"زی\u200cم\n", "never.txt: line 1: a zero-width or direction mark"},
        {"زیم\n# x\nزیم\n", "never.txt: line 3: \"زیم\" is listed twice"},
        {"یر\nدز\nزیم\n",
         "never.txt: line 1: shorter than three letters (such words are never accepted "
         "anyway) in \"یر\" (and 1 more)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            NeverWords::Parse(c.text, "never.txt");
            // Reached only when Parse returns without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const NeverWordsError& e) {
            // With a start position of 0, rfind can match only at the beginning, so the message
            // must start with the expected text and whatever follows it is free.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(NeverWordsTest, ABadShippedListStopsTheGameWithItsLineNamed) {
    engine::Harness h;
    std::filesystem::path dir = h.dataDir() / "assets";
    std::filesystem::create_directories(dir / "words");
    {
        // The stream lives in its own block so that it is closed, and the words are on disk,
        // before StartGame reads them.
        std::ofstream f(dir / "words" / "never.txt");
        f << "زیم\nدز\n";
    }
    engine::Paths::SetAssetsFolderOverride(dir);
    bool started = StartGame({});
    // The override outlives the harness, so it is cleared before the checks.
    engine::Paths::SetAssetsFolderOverride({});
    EXPECT_FALSE(started);
    EXPECT_TRUE(
        h.log().Contains(engine::LogLevel::Error, "cannot start: never.txt: line 2: shorter than three"));
}
