/*
 * Turns a JSON text into chapters, levels and chunks and collects what is wrong with it as a list
 * of issues. LoadAsset calls LoadFile, which calls LoadText, which calls Check; there a Reader
 * fills the data and records faults of structure, and then CheckLevelContent applies the word
 * rules to the levels that were read whole. Check reports content problems as issues, while the
 * Load functions and CheckLevel turn the first error into a LevelDataError. With
 * WordRules::WhenPlayed the word rules are left out of loading, so CheckLevel has to run before
 * such a level is played.
 */
#include "progress/SessionData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Paths.h"
#include "progress/BoardText.h"

namespace harfriz {

const std::string SessionData::kYeFrom = "\u064A";
const std::string SessionData::kYeTo = "\u06CC";

namespace {

using json = nlohmann::json;
using Issue = SessionData::Issue;

// Walks the JSON tree, recording every missing or wrongly typed field with its place.
class Reader {
  public:
    // The callback keeps this, so a Reader must stay where it was built: a copy would still report
    // through the original. The data passed in is also the object that Read fills, which works
    // because Where uses only its source, and Read leaves that alone.
    Reader(const SessionData& data, std::vector<Issue>& issues)
        : data_(data), issues_(issues), fields_([this](const std::string& subject, const std::string& fault) {
              issues_.push_back({Issue::Severity::Error, subject + " " + fault});
          }) {}

    static std::string FieldName(const char* name) { return std::string("field \"") + name + "\""; }

    const json* Field(const json& obj, const char* name, const std::string& where) {
        return fields_.Member(obj, name, where + FieldName(name));
    }

    // A field that may be left out keeps the value `out` already holds.
    static bool Present(const json& obj, const char* name) { return obj.find(name) != obj.end(); }

    bool String(const json& obj, const char* name, const std::string& where, std::string& out) {
        const json* v = Field(obj, name, where);
        return v && fields_.ReadString(*v, where + FieldName(name), out);
    }

    // Reads an integer between min and the largest int. On failure one problem is reported and out
    // keeps its value, so a faulty optional field still holds its default. For "time" with min 1,
    // a value of 0 is reported as "is 0, outside 1..2147483647".
    bool Int(const json& obj, const char* name, const std::string& where, int& out, long long min) {
        const json* v = Field(obj, name, where);
        if (!v) return false;
        const std::string subject = where + FieldName(name);
        const long long max = std::numeric_limits<int>::max();
        const std::string range = ", outside " + std::to_string(min) + ".." + std::to_string(max);
        // Digits too many for any integer type arrive as a float: still a number out of
        // range, not a fraction.
        if (v->is_number_float() && std::fabs(v->get<double>()) > static_cast<double>(max)) {
            fields_.Problem(subject, (v->get<double>() > 0 ? "is too large" : "is too small") + range);
            return false;
        }
        long long n = 0;
        if (!fields_.ReadInteger(*v, subject, n)) return false;
        // Compared while still 64 bits wide: 3000000000 is caught here, whereas after the cast to
        // int it would no longer be the number in the file.
        if (n > max || n < min) {
            fields_.Problem(subject,
                            (n > max ? std::string("is too large") : "is " + std::to_string(n)) + range);
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }

    // An array field; null when missing or not an array.
    const json* Array(const json& obj, const char* name, const std::string& where) {
        const json* v = Field(obj, name, where);
        return v && fields_.IsArray(*v, where + FieldName(name)) ? v : nullptr;
    }

    // Entries that are not strings are reported and left out, so later ones move up in `out`. The
    // message counts from the JSON array, not from `out`, and therefore still points at the right
    // entry.
    bool Strings(const json& obj, const char* name, const std::string& where, std::vector<std::string>& out) {
        const json* a = Array(obj, name, where);
        if (!a) return false;
        bool ok = true;
        for (size_t i = 0; i < a->size(); ++i) {
            std::string entry = where + "\"" + name + "\" entry " + std::to_string(i + 1);
            std::string text;
            if (fields_.ReadString((*a)[i], entry, text))
                out.push_back(std::move(text));
            else
                ok = false;
        }
        return ok;
    }

    bool Object(const json& v, const std::string& where, const std::string& what) {
        return fields_.IsObject(v, where + what);
    }

    // A root that is not an object, or one without a chapters array, ends the reading; other
    // faults are recorded and the walk goes on, so one run can report many problems.
    void Read(const json& root, SessionData& out) {
        std::string top = data_.Where(-1);
        if (!Object(root, top, "the data")) return;
        if (Present(root, "title")) String(root, "title", top, out.title);
        const json* chapters = Array(root, "chapters", top);
        if (!chapters) return;
        for (size_t c = 0; c < chapters->size(); ++c) {
            // The entry is added before it is read, so even a chapter that fails keeps its place
            // and the indexes in the data match those in the file. Levels and chunks are added in
            // the same way.
            out.chapters.emplace_back();
            ReadChapter((*chapters)[c], static_cast<int>(c), out.chapters.back());
        }
    }

    void ReadChapter(const json& v, int c, SessionData::ChapterData& ch) {
        std::string where = data_.Where(c);
        if (!Object(v, where, "the chapter")) return;
        String(v, "title", where, ch.title);
        // These names may be left out, but one that is present must still hold a string.
        for (auto [name, field] : {std::pair{"background", &ch.background}, std::pair{"bgBlur", &ch.bgBlur},
                                   std::pair{"bgVideo", &ch.bgVideo}, std::pair{"musicName", &ch.musicName}})
            if (Present(v, name)) String(v, name, where, *field);
        if (Present(v, "unlockStars")) Int(v, "unlockStars", where, ch.unlockStars, 0);
        const json* levels = Array(v, "levels", where);
        if (!levels) return;
        for (size_t l = 0; l < levels->size(); ++l) {
            ch.levels.emplace_back();
            ReadLevel((*levels)[l], c, static_cast<int>(l), ch.levels.back());
        }
    }

    // Levels that could not be read whole; their word rules are not checked.
    std::set<std::pair<int, int>> broken;

    // Compares the number of issues before and after instead of following return values, so a
    // fault at any depth, such as a number among a chunk's words, marks the level as broken. The
    // pair is 0-based, as Check looks it up.
    void ReadLevel(const json& v, int c, int l, SessionData::LevelData& lv) {
        const size_t before = issues_.size();
        ReadLevelFields(v, c, l, lv);
        if (issues_.size() != before) broken.insert({c, l});
    }

    // Each field is read even if the one before it failed, so a level with a bad title and no
    // coinPrize gets both messages. Only a level that is not an object, or has no chunks array,
    // stops early.
    void ReadLevelFields(const json& v, int c, int l, SessionData::LevelData& lv) {
        std::string where = data_.Where(c, l);
        if (!Object(v, where, "the level")) return;
        String(v, "title", where, lv.title);
        if (Present(v, "time")) Int(v, "time", where, lv.time, 1);
        Int(v, "coinPrize", where, lv.coinPrize, 0);
        if (Present(v, "words")) Strings(v, "words", where, lv.words);
        const json* chunks = Array(v, "chunks", where);
        if (!chunks) return;
        for (size_t k = 0; k < chunks->size(); ++k) {
            std::string cw = data_.Where(c, l, static_cast<int>(k));
            lv.chunks.emplace_back();
            const json& cv = (*chunks)[k];
            // The chunk stays behind empty; the issue just recorded keeps the level out of the
            // word rules, which would otherwise complain that it has no words.
            if (!Object(cv, cw, "the chunk")) continue;
            String(cv, "title", cw, lv.chunks.back().title);
            Strings(cv, "words", cw, lv.chunks.back().words);
        }
    }

  private:
    const SessionData& data_;
    std::vector<Issue>& issues_;
    engine::JsonFields fields_;
};

// Warnings do not count, so data that has nothing worse still loads.
bool HasErrors(const std::vector<Issue>& issues) {
    for (const Issue& i : issues)
        if (i.severity == Issue::Severity::Error) return true;
    return false;
}

// Needs at least one error in the list to give a useful message, which the callers make sure of
// with HasErrors. With three errors the text is the first message followed by " (and 2 more
// errors)".
[[noreturn]] void ThrowFirst(const std::vector<Issue>& issues) {
    const Issue* first = nullptr;
    size_t errors = 0;
    for (const Issue& i : issues) {
        if (i.severity != Issue::Severity::Error) continue;
        if (!first) first = &i;
        ++errors;
    }
    std::string msg = first ? first->message : "bad level data";
    if (errors > 1) msg += " (and " + std::to_string(errors - 1) + " more errors)";
    throw LevelDataError(msg);
}

std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}

// A word in quotes, with what cannot be seen (or would break the line) written as <U+XXXX>.
std::string QuoteWord(const std::string& word) {
    std::u16string units = boardtext::ToU16(word);
    // A word with nothing hidden is quoted from its own bytes; the unit by unit rebuilding below
    // is needed only when some unit has to be spelled out.
    if (std::none_of(units.begin(), units.end(), [](char16_t u) { return boardtext::HiddenKind(u); }))
        return Quote(word);
    std::string out;
    for (char16_t u : units)
        out += boardtext::HiddenKind(u) ? "<" + boardtext::CodePoint(u) + ">"
                                        : boardtext::ToU8(std::u16string(1, u));
    return Quote(out);
}

// A word of a chunk that can be read inside another word of the same chunk, forwards or
// backwards (the board reads a line both ways): a player who spells it there takes letters
// the longer word needs, and the board has to be laid out again before that word can be
// found. Playable, so a warning; `bare` holds the chunk's words without spaces.
void WarnWordsInsideWords(const std::string& where, const std::vector<std::string>& bare,
                          std::vector<Issue>& out) {
    for (size_t a = 0; a < bare.size(); ++a)
        for (size_t b = 0; b < bare.size(); ++b) {
            // A word contained in a longer one has fewer bytes, so comparing sizes rules pairs out
            // before the conversion. Empty entries come from words without letters and would
            // otherwise be found inside every other word.
            if (a == b || bare[a].empty() || bare[a].size() >= bare[b].size()) continue;
            // Searched as UTF-16 because the next step reverses the word: turning UTF-8 bytes
            // around would tear apart every letter that takes more than one byte.
            const std::u16string inner = boardtext::ToU16(bare[a]), outer = boardtext::ToU16(bare[b]);
            const std::u16string backwards(outer.rbegin(), outer.rend());
            // Forwards wins when both directions match. For "net" and "often" the forward search
            // fails, but the reversed "netfo" contains "net", so the warning ends its description
            // with "backwards".
            const bool forwards = outer.find(inner) != std::u16string::npos;
            if (!forwards && backwards.find(inner) == std::u16string::npos) continue;
            out.push_back({Issue::Severity::Warning,
                           where + "word " + std::to_string(a + 1) + " " + QuoteWord(bare[a]) +
                               " can be read inside word " + std::to_string(b + 1) + " " +
                               QuoteWord(bare[b]) + (forwards ? "" : " backwards") +
                               "; a player who spells it there breaks the longer word up"});
        }
}

}  // namespace

std::string SessionData::YeSubstitute(const std::string& text, const std::string& yeFrom,
                                      const std::string& yeTo) {
    // An empty yeFrom has to leave here: find would match it at every position, and the loop below
    // would never advance.
    if (yeFrom.empty() || text.find(yeFrom) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // The search runs over the source text and resumes behind each hit, so inserted text is never
    // searched again. Replacing "a" by "xa" in "aba" gives "xabxa" and ends, even though the
    // replacement contains the pattern.
    for (size_t hit; (hit = text.find(yeFrom, pos)) != std::string::npos; pos = hit + yeFrom.size()) {
        out.append(text, pos, hit - pos);
        out += yeTo;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

// The result ends in ": " so that a message can be appended directly. A negative chapter leaves
// just the source, whatever the other two arguments are.
std::string SessionData::Where(int chapter, int level, int chunk) const {
    std::string s = source.empty() ? std::string("level data") : source;
    s += ": ";
    if (chapter < 0) return s;
    s += "chapter " + std::to_string(chapter + 1);
    if (level >= 0) s += ", level " + std::to_string(level + 1);
    if (chunk >= 0) s += ", chunk " + std::to_string(chunk + 1);
    return s + ": ";
}

// Indexes without a range check, so the caller must pass a chapter and level that exist. It adds
// to `out` and carries on after an error, which lets one word collect several messages.
void SessionData::CheckLevelContent(int c, int l, const std::string& yeFrom, const std::string& yeTo,
                                    std::vector<Issue>& out) const {
    const LevelData& lv = chapters[static_cast<size_t>(c)].levels[static_cast<size_t>(l)];
    auto error = [&out](std::string message) { out.push_back({Issue::Severity::Error, std::move(message)}); };
    if (lv.chunks.empty()) {
        error(Where(c, l) + "the level has no chunks");
        return;
    }
    // Too many chunks do not end the check; the words of each chunk, the extra ones included, are
    // still looked at.
    if (lv.chunks.size() > kMaxChunks)
        error(Where(c, l) + "the level has " + std::to_string(lv.chunks.size()) + " chunks, more than the " +
              std::to_string(kMaxChunks) + " stars the top bar can show");
    for (size_t k = 0; k < lv.chunks.size(); ++k) {
        const Chunk& chunk = lv.chunks[k];
        std::string where = Where(c, l, static_cast<int>(k));
        if (chunk.words.empty()) {
            error(where + "the chunk has no words");
            continue;
        }
        std::vector<std::string> seen;  // the words as the board holds them, without spaces
        for (size_t w = 0; w < chunk.words.size(); ++w) {
            // The rules see the word after substitution, so two words that differ only in their ye
            // are recognised as equal.
            std::string word = YeSubstitute(chunk.words[w], yeFrom, yeTo);
            std::string n = where + "word " + std::to_string(w + 1) + " " + QuoteWord(word);
            std::u16string units = boardtext::ToU16(word);
            size_t letters = 0;
            // Adds 1 for each unit that is not a space: "a b" has two letters but three units. The
            // length limit further down uses the units, so eight letters with one space between
            // them are over a limit of 8.
            for (char16_t u : units) letters += u != u' ';
            if (letters == 0) {
                error(n + " has no letters");
            } else if (letters == 1) {
                error(
                    n +
                    " has one letter; a single letter is never accepted, so the chunk could not be finished");
            }
            // Such a character takes two UTF-16 units from the range D800 to DFFF. The letter
            // count sees it as two, so a word made of that one character would pass the two-letter
            // rule and needs this test.
            if (std::any_of(units.begin(), units.end(), [](char16_t u) { return u >= 0xD800 && u < 0xE000; }))
                error(
                    n +
                    " has a character outside the Basic Multilingual Plane, which a one-letter cell cannot hold");
            // The letter count also guards front() and back(), which must not be called on an
            // empty word. A word of spaces alone has already been reported as having no letters.
            if (letters > 0 && (units.front() == u' ' || units.back() == u' '))
                error(n + " starts or ends with a space");
            // Stops at the first hidden character, so a word with several of them gets one message
            // of this kind.
            for (char16_t u : units)
                if (const char* kind = boardtext::HiddenKind(u)) {
                    error(n + " has " + kind + " (" + boardtext::CodePoint(u) + ")");
                    break;
                }
            if (units.size() > kMaxWordLength)
                error(n + " has " + std::to_string(units.size()) + " characters, more than the " +
                      std::to_string(kMaxWordLength) + " a board can show in one column");
            std::string bare = boardtext::RemoveSpaces(word);
            // Compares with earlier words only and stops at the first match, so three copies give
            // "words 1 and 2" and "words 1 and 3", but not "words 2 and 3".
            for (size_t e = 0; e < seen.size(); ++e)
                if (seen[e] == bare) {
                    // True if either of the two words lost a space: "a b" and "ab" are both "ab"
                    // here, and without the remark an author would look for two identical entries.
                    const bool spaced = bare != word || bare != YeSubstitute(chunk.words[e], yeFrom, yeTo);
                    error(where + "words " + std::to_string(e + 1) + " and " + std::to_string(w + 1) +
                          " are both " + QuoteWord(bare) + (spaced ? " once spaces are removed" : "") +
                          (word != chunk.words[w] ? " after the ye substitution" : "") +
                          "; the board takes both for the first, so the second is never found");
                    break;
                }
            // Every word is added, faulty ones too, because a position in seen has to equal the
            // position in chunk.words. It comes last so that a word is not compared with itself,
            // and because the move empties bare.
            seen.push_back(std::move(bare));
        }
        WarnWordsInsideWords(where, seen, out);
    }
}

// The checks on the data as a whole run under both settings of rules; WhenPlayed leaves out just
// the word rules. An empty yeFrom is an error here although YeSubstitute would accept it.
std::vector<SessionData::Issue> SessionData::CheckContent(const std::string& yeFrom, const std::string& yeTo,
                                                          WordRules rules) const {
    std::vector<Issue> out;
    if (yeFrom.empty()) out.push_back({Issue::Severity::Error, Where(-1) + "yeFrom is empty"});
    if (chapters.empty()) out.push_back({Issue::Severity::Error, Where(-1) + "there are no chapters"});
    for (size_t c = 0; c < chapters.size(); ++c) {
        if (chapters[c].levels.empty())
            out.push_back({Issue::Severity::Error, Where(static_cast<int>(c)) + "the chapter has no levels"});
        if (rules == WordRules::Now)
            for (size_t l = 0; l < chapters[c].levels.size(); ++l)
                CheckLevelContent(static_cast<int>(c), static_cast<int>(l), yeFrom, yeTo, out);
    }
    return out;
}

std::vector<SessionData::Issue> SessionData::Check(const std::string& text, const std::string& source,
                                                   const std::string& yeFrom, const std::string& yeTo,
                                                   SessionData* out, WordRules rules) {
    SessionData data;
    // Set before anything can fail, since every message starts with the source.
    data.source = source;
    std::vector<Issue> issues;
    json root;
    try {
        root = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& e) {
        // The message carries the place and the reason.
        issues.push_back({Issue::Severity::Error, data.Where(-1) + "not valid JSON: " + e.what()});
        // The message above has already been built from data, so it can be given away here; the
        // caller receives an object with a source and no chapters.
        if (out) *out = std::move(data);
        return issues;
    }
    Reader reader(data, issues);
    reader.Read(root, data);
    // The word rules run on every level that was read whole, so each problem is reported
    // once and a broken level does not add follow-on errors.
    if (!HasErrors(issues)) {
        // CheckContent is used only after a clean read. After a failed one, a chapter whose levels
        // array was unreadable would also be reported as having no levels.
        std::vector<Issue> more = data.CheckContent(yeFrom, yeTo, rules);
        issues.insert(issues.end(), more.begin(), more.end());
    } else if (rules == WordRules::Now) {
        // If the first level lacks its coinPrize, only the pair {0, 0} is in broken, and the
        // second level still gets its word rules in the same run.
        for (size_t c = 0; c < data.chapters.size(); ++c)
            for (size_t l = 0; l < data.chapters[c].levels.size(); ++l)
                if (!reader.broken.count({static_cast<int>(c), static_cast<int>(l)}))
                    data.CheckLevelContent(static_cast<int>(c), static_cast<int>(l), yeFrom, yeTo, issues);
    }
    // Comes last because the reader and the checks above work on data, which the move leaves
    // without its contents.
    if (out) *out = std::move(data);
    return issues;
}

std::shared_ptr<SessionData> SessionData::LoadText(const std::string& text, const std::string& source,
                                                   const std::string& yeFrom, const std::string& yeTo,
                                                   WordRules rules) {
    auto data = std::make_shared<SessionData>();
    std::vector<Issue> issues = Check(text, source, yeFrom, yeTo, data.get(), rules);
    // Errors discard the data that was read. Warnings are not passed on from here; a caller that
    // wants them has to use Check.
    if (HasErrors(issues)) ThrowFirst(issues);
    return data;
}

std::shared_ptr<SessionData> SessionData::LoadFile(const std::filesystem::path& path,
                                                   const std::string& yeFrom, const std::string& yeTo,
                                                   WordRules rules) {
    std::string text;
    try {
        text = engine::ReadInputFile(path, engine::kLevelFileLimit);
    } catch (const engine::InputFileError& e) {
        // Rethrown as LevelDataError so that a file that cannot be read and a file with bad
        // content reach the caller as the same type.
        throw LevelDataError(e.what());
    }
    // The path becomes the source, and so the start of every message about this file.
    return LoadText(text, path.string(), yeFrom, yeTo, rules);
}

std::shared_ptr<SessionData> SessionData::LoadAsset(WordRules rules) {
    std::filesystem::path p = engine::Paths::FindAsset(kAssetPath);
    if (p.empty()) throw LevelDataError(std::string(kAssetPath) + ": no such asset");
    return LoadFile(p, kYeFrom, kYeTo, rules);
}

// The order of the tests matters: the chapter must be known to exist before its levels are
// counted, and the level before CheckLevelContent indexes it. Arguments are 0-based and messages
// 1-based, so chapter 7 of three is reported as "chapter 8 does not exist (there are 3)".
void SessionData::CheckLevel(int chapter, int level, const std::string& yeFrom,
                             const std::string& yeTo) const {
    if (yeFrom.empty()) throw LevelDataError(Where(-1) + "yeFrom is empty");
    if (chapter < 0 || static_cast<size_t>(chapter) >= chapters.size())
        throw LevelDataError(Where(-1) + "chapter " + std::to_string(chapter + 1) +
                             " does not exist (there are " + std::to_string(chapters.size()) + ")");
    const ChapterData& ch = chapters[static_cast<size_t>(chapter)];
    if (level < 0 || static_cast<size_t>(level) >= ch.levels.size())
        throw LevelDataError(Where(chapter) + "level " + std::to_string(level + 1) +
                             " does not exist (there are " + std::to_string(ch.levels.size()) + ")");
    std::vector<Issue> issues;
    CheckLevelContent(chapter, level, yeFrom, yeTo, issues);
    // Past this line the list holds nothing but warnings, so the loop can log each entry without
    // looking at its severity.
    if (HasErrors(issues)) ThrowFirst(issues);
    // What the level can still be played with is only told to the developer.
    for (const Issue& i : issues) engine::Log::Warning(i.message);
}

}  // namespace harfriz
