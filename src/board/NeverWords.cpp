/*
 * Turns the text of a word list into a WordList, or refuses it as a whole. Shipped finds the asset
 * and keeps one list per path, LoadFile reads the bytes, and Parse trims, checks and joins the
 * lines. Problems are collected to the end of the text and thrown together, so a caller never
 * receives a partly accepted list.
 */
#include "board/NeverWords.h"

#include <utf8.h>

#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "engine/platform/InputFile.h"
#include "engine/platform/Paths.h"
#include "progress/BoardText.h"

namespace harfriz {

namespace {

// The first problem of the word, in words; null when the word is fine.
const char* Problem(std::string_view word) {
    // Comes first because the later checks decode the word.
    if (utf8::find_invalid(word.begin(), word.end()) != word.end()) return "not valid UTF-8";
    for (char c : word) {
        // Where char is signed, the bytes of Persian letters are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u == ' ' || u == '\t') return "white space inside a word (one word per line)";
        if (u < 0x20 || u == 0x7F) return "a control character";
        if (u < 0x80) return "an ASCII character (the words are Persian)";
    }
    for (char16_t unit : boardtext::ToU16(word))
        if (const char* kind = boardtext::HiddenKind(unit)) return kind;
    if (!NeverWords::LongEnough(word))
        return "shorter than three letters (such words are never accepted anyway)";
    return nullptr;
}

}  // namespace

// Measured by Length16, not in bytes: three Persian letters take six bytes in UTF-8.
bool NeverWords::LongEnough(std::string_view word) {
    return boardtext::Length16(word) >= kMinExtraLetters;
}

WordList NeverWords::Parse(std::string_view text, const std::string& source) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    std::string words;
    // The views point into the caller's text, which stays alive for the whole call.
    std::unordered_set<std::string_view> seen;
    std::string first;
    size_t problems = 0, lineNo = 0;
    // Keeps only the first message and counts the rest; lineNo is captured by reference, so it is
    // the line being read.
    auto problem = [&](const std::string& what) {
        if (problems++ == 0) first = source + ": line " + std::to_string(lineNo) + ": " + what;
    };
    size_t pos = 0;
    // The last line needs no newline: nl then becomes text.size() and pos ends one past it, which
    // stops the loop. Empty text gives one blank line, which is skipped.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = boardtext::Trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        if (const char* p = Problem(line)) {
            problem(std::string(p) + " in \"" + std::string(line) + "\"");
            continue;
        }
        if (!seen.insert(line).second) {
            problem("\"" + std::string(line) + "\" is listed twice");
            continue;
        }
        if (!words.empty()) words.push_back('\n');  // no last newline: it would add ""
        words.append(line);
    }
    // Three problems read as the first one followed by "(and 2 more)".
    if (problems > 1) first += " (and " + std::to_string(problems - 1) + " more)";
    if (problems) throw NeverWordsError(first);
    WordList list;
    list.LoadText(std::move(words));
    return list;
}

WordList NeverWords::LoadFile(const std::filesystem::path& path) {
    std::string text;
    try {
        text = engine::ReadInputFile(path, engine::kWordListLimit);
    } catch (const engine::InputFileError& e) {
        // Rethrown as the one error type that callers of this class have to catch.
        throw NeverWordsError(e.what());
    }
    return Parse(text, path.filename().string());
}

const WordList& NeverWords::Shipped() {
    static std::mutex m;
    static std::map<std::filesystem::path, std::shared_ptr<const WordList>> cache;
    // Held during the load too, so a second thread waits for the list instead of reading the file
    // again.
    std::lock_guard lock(m);
    std::filesystem::path path = engine::Paths::FindAsset(kAssetPath);
    if (path.empty()) throw NeverWordsError(std::string(kAssetPath) + ": not found among the game's assets");
    auto& slot = cache[path];
    // If loading throws, the slot stays null and the next call tries again. Entries are never
    // removed, so the returned reference stays valid.
    if (!slot) slot = std::make_shared<const WordList>(LoadFile(path));
    return *slot;
}

}  // namespace harfriz
