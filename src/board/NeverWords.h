// Which dictionary words may be collected as extra words. The dictionary is a spelling list
// and knows many forms no player would call a word (hundreds of two-letter entries, a few
// longer scraps), so an extra word needs at least kMinExtraLetters letters and must not be
// on the shipped list of words never to accept (assets/words/never.txt).
//
// File format: UTF-8, one word per line; blank lines and lines whose first non-blank
// character is '#' are skipped; leading and trailing white space is trimmed. A word may not
// hold white space, ASCII or control characters, may not be shorter than kMinExtraLetters
// (such words are refused anyway) and may not be listed twice. The file is checked as a
// whole at start and a bad line stops the game with the file, the line and the problem.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "board/WordList.h"

namespace harfriz {

// A bad never-list. The message reads "never.txt: line <n>: <problem>".
class NeverWordsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct NeverWords {
    static constexpr const char* kAssetPath = "words/never.txt";
    static constexpr size_t kMinExtraLetters = 3;

    // Throws NeverWordsError naming `source`, the line and the problem (the first problem;
    // the message counts the others).
    static WordList Parse(std::string_view text, const std::string& source);
    static WordList LoadFile(const std::filesystem::path& path);
    // The shipped file (engine::Paths::FindAsset(kAssetPath)), read once per process and
    // then shared. A missing file is an error as well.
    static const WordList& Shipped();

    // Whether a dictionary word is long enough to count as an extra word.
    static bool LongEnough(std::string_view word);
};

}  // namespace harfriz
