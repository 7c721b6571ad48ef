/*
 * Checks how a word list cuts text into entries and which strings it then accepts. The text cases
 * load strings directly, then compare the count of distinct entries and look up strings that must
 * or must not be there. The file cases write a real file into a folder of their own and load that.
 * Lookups compare bytes exactly, so spaces, line endings and the byte order mark have to be
 * dropped while loading.
 */
#include "board/WordList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace harfriz {
namespace {

// Persian ye (U+06CC) and Arabic ye (U+064A) look alike but are different letters.
const std::string kPersianYe = "\u06CC";
const std::string kArabicYe = "\u064A";
const std::string kMahi = "\u0645\u0627\u0647" + kPersianYe;       // ماهی, Persian ye
const std::string kMahiArabic = "\u0645\u0627\u0647" + kArabicYe;  // same word, Arabic ye
const std::string kKetab = "\u06A9\u062A\u0627\u0628";             // کتاب

TEST(WordListTest, SplitsTrimsAndCollapses) {
    struct Case {
        const char* name;
        std::string text;
        size_t size;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Size counts distinct pieces after trimming, and an empty piece counts too. In the first case
    // three words each end in a line break, so an empty fourth piece follows the last: size 4.
    const std::vector<Case> cases = {
        {"crlf", "sib\r\nanar\r\n" + kMahi + "\r\n", 4, {"sib", "anar", kMahi, ""}, {"sib\r", "anar\r\n"}},
        {"duplicates", "sib\nsib\n  sib\t\nanar", 2, {"sib", "anar"}, {"", " sib"}},
        {"empty line", "sib\n\nanar", 3, {"sib", "", "anar"}, {"sibanar"}},
        {"blank line is empty", "sib\n \t\r\nanar", 3, {"sib", "", "anar"}, {" \t"}},
        {"unicode spaces", "\u00A0sib\u3000\n\u2009anar\u202F", 2, {"sib", "anar"}, {"\u00A0sib"}},
        {"zwnj is a letter", "\u200Cmi\u200Cravam\n", 2, {"\u200Cmi\u200Cravam", ""}, {"mi\u200Cravam"}},
        {"empty text", "", 1, {""}, {"sib"}},
        {"no final newline", "sib\nanar", 2, {"sib", "anar"}, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WordList list;
        list.LoadText(c.text);
        EXPECT_EQ(list.Size(), c.size);
        for (const auto& w : c.present) EXPECT_TRUE(list.IsExist(w)) << w;
        for (const auto& w : c.absent) EXPECT_FALSE(list.IsExist(w)) << w;
    }
}

TEST(WordListTest, ComparesBytesExactly) {
    WordList list;
    list.LoadText(kMahi + "\n" + kKetab + "\nab\nabc");
    EXPECT_TRUE(list.IsExist(kMahi));
    EXPECT_FALSE(list.IsExist(kMahiArabic));
    EXPECT_TRUE(list.IsExist(kKetab));
    EXPECT_FALSE(list.IsExist("\u0643\u062A\u0627\u0628"));  // Arabic kaf
    // Prefixes, extensions and text spanning two lines are not words.
    for (const char* w : {"a", "abcd", "b", "bc", "ab\nabc", "ab\n", "Ab"})
        EXPECT_FALSE(list.IsExist(w)) << w;
    EXPECT_TRUE(list.IsExist("ab"));
    EXPECT_TRUE(list.IsExist("abc"));
}

TEST(WordListTest, ReloadReplacesAndClearEmpties) {
    WordList list;
    list.LoadText("sib\nanar");
    list.LoadText("moz");
    EXPECT_FALSE(list.IsExist("sib"));
    EXPECT_TRUE(list.IsExist("moz"));
    EXPECT_EQ(list.Size(), 1u);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_FALSE(list.IsExist("moz"));
    // Loading an empty text leaves one entry, the empty word; Clear leaves none, so even this
    // lookup fails.
    EXPECT_FALSE(list.IsExist(""));
}

TEST(WordListTest, ManyWordsAllFound) {
    // Enough words to exercise long probe runs and the hash tags.
    std::string text;
    for (int i = 0; i < 50000; ++i) text += kKetab + std::to_string(i) + "\n";
    WordList list;
    list.LoadText(text);
    EXPECT_EQ(list.Size(), 50001u);  // plus the empty piece after the final newline
    for (int i = 0; i < 50000; ++i) ASSERT_TRUE(list.IsExist(kKetab + std::to_string(i))) << i;
    // These misses share the prefix and the length of stored words, so neither alone can reject
    // them.
    for (int i = 50000; i < 60000; ++i) ASSERT_FALSE(list.IsExist(kKetab + std::to_string(i))) << i;
}

class WordListFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("harfriz_wordlist_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path Write(const std::string& name, const std::string& content) {
        const auto p = dir_ / name;
        // Binary mode keeps "\r\n" as written. The unnamed stream closes at the end of this
        // statement, so the content is on disk before the caller gets the path.
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    std::filesystem::path dir_;
};

TEST_F(WordListFileTest, LoadsFileAndSkipsByteOrderMark) {
    WordList list;
    // If the three mark bytes stayed, they would be part of the first word: Size would still be 2,
    // but the lookup of kMahi would fail.
    ASSERT_TRUE(list.LoadFile(Write("words.txt", "\xEF\xBB\xBF" + kMahi + "\r\n" + kKetab)));
    EXPECT_TRUE(list.IsExist(kMahi));
    EXPECT_TRUE(list.IsExist(kKetab));
    EXPECT_EQ(list.Size(), 2u);
}

TEST_F(WordListFileTest, UnreadableFileKeepsContents) {
    WordList list;
    list.LoadText("sib");
    EXPECT_FALSE(list.LoadFile(dir_ / "missing.txt"));
    // On Linux a folder can be opened like a file and fails only when read, a later point of
    // failure than a missing file.
    EXPECT_FALSE(list.LoadFile(dir_));  // a folder
    EXPECT_TRUE(list.IsExist("sib"));
    EXPECT_EQ(list.Size(), 1u);
}

}  // namespace
}  // namespace harfriz
