#include "progress/SessionData.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "progress/BoardText.h"
#include "engine/platform/JsonFields.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Paths.h"

namespace harfriz {

const std::string SessionData::kYeFrom = "\u064A";
const std::string SessionData::kYeTo = "\u06CC";

namespace {

using json = nlohmann::json;
using Issue = SessionData::Issue;

// Walks the JSON tree, recording every missing or wrongly typed field with its place.
class Reader {
public:
    Reader(const SessionData& data, std::vector<Issue>& issues)
        : data_(data), issues_(issues), fields_([this](const std::string& subject, const std::string& fault) {
              issues_.push_back({Issue::Severity::Error, subject + " " + fault});
          }) {}

    static std::string FieldName(const char* name) { return std::string("field \"") + name + "\""; }

    const json* Field(const json& obj, const char* name, const std::string& where) {
        return fields_.Member(obj, name, where + FieldName(name));
    }

    bool String(const json& obj, const char* name, const std::string& where, std::string& out) {
        const json* v = Field(obj, name, where);
        return v && fields_.ReadString(*v, where + FieldName(name), out);
    }

    bool Int(const json& obj, const char* name, const std::string& where, int& out, long long min) {
        const json* v = Field(obj, name, where);
        long long n = 0;
        if (!v || !fields_.ReadInteger(*v, where + FieldName(name), n)) return false;
        if (n < min || n > std::numeric_limits<int>::max()) {
            fields_.Problem(where + FieldName(name), "is " + std::to_string(n) + ", outside " + std::to_string(min) +
                                                         ".." + std::to_string(std::numeric_limits<int>::max()));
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

    void Read(const json& root, SessionData& out) {
        std::string top = data_.Where(-1);
        if (!Object(root, top, "the data")) return;
        String(root, "title", top, out.title);
        const json* chapters = Array(root, "chapters", top);
        if (!chapters) return;
        for (size_t c = 0; c < chapters->size(); ++c) {
            out.chapters.emplace_back();
            ReadChapter((*chapters)[c], static_cast<int>(c), out.chapters.back());
        }
    }

    void ReadChapter(const json& v, int c, SessionData::ChapterData& ch) {
        std::string where = data_.Where(c);
        if (!Object(v, where, "the chapter")) return;
        String(v, "title", where, ch.title);
        String(v, "background", where, ch.background);
        String(v, "bgBlur", where, ch.bgBlur);
        String(v, "bgVideo", where, ch.bgVideo);
        String(v, "musicName", where, ch.musicName);
        Int(v, "unlockStars", where, ch.unlockStars, 0);
        const json* levels = Array(v, "levels", where);
        if (!levels) return;
        for (size_t l = 0; l < levels->size(); ++l) {
            ch.levels.emplace_back();
            ReadLevel((*levels)[l], c, static_cast<int>(l), ch.levels.back());
        }
    }

    // Levels that could not be read whole; their word rules are not checked.
    std::set<std::pair<int, int>> broken;

    void ReadLevel(const json& v, int c, int l, SessionData::LevelData& lv) {
        const size_t before = issues_.size();
        ReadLevelFields(v, c, l, lv);
        if (issues_.size() != before) broken.insert({c, l});
    }

    void ReadLevelFields(const json& v, int c, int l, SessionData::LevelData& lv) {
        std::string where = data_.Where(c, l);
        if (!Object(v, where, "the level")) return;
        String(v, "title", where, lv.title);
        Int(v, "time", where, lv.time, 1);
        Int(v, "coinPrize", where, lv.coinPrize, 0);
        Strings(v, "words", where, lv.words);
        const json* chunks = Array(v, "chunks", where);
        if (!chunks) return;
        for (size_t k = 0; k < chunks->size(); ++k) {
            std::string cw = data_.Where(c, l, static_cast<int>(k));
            lv.chunks.emplace_back();
            const json& cv = (*chunks)[k];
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

bool HasErrors(const std::vector<Issue>& issues) {
    for (const Issue& i : issues)
        if (i.severity == Issue::Severity::Error) return true;
    return false;
}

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

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::string SessionData::YeSubstitute(const std::string& text, const std::string& yeFrom, const std::string& yeTo) {
    if (yeFrom.empty() || text.find(yeFrom) == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit; (hit = text.find(yeFrom, pos)) != std::string::npos; pos = hit + yeFrom.size()) {
        out.append(text, pos, hit - pos);
        out += yeTo;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string SessionData::Where(int chapter, int level, int chunk) const {
    std::string s = source.empty() ? std::string("level data") : source;
    s += ": ";
    if (chapter < 0) return s;
    s += "chapter " + std::to_string(chapter + 1);
    if (level >= 0) s += ", level " + std::to_string(level + 1);
    if (chunk >= 0) s += ", chunk " + std::to_string(chunk + 1);
    return s + ": ";
}

void SessionData::CheckLevelContent(int c, int l, const std::string& yeFrom, const std::string& yeTo,
                                    std::vector<Issue>& out) const {
    const LevelData& lv = chapters[static_cast<size_t>(c)].levels[static_cast<size_t>(l)];
    if (lv.chunks.empty()) {
        out.push_back({Issue::Severity::Error, Where(c, l) + "the level has no chunks"});
        return;
    }
    for (size_t k = 0; k < lv.chunks.size(); ++k) {
        const Chunk& chunk = lv.chunks[k];
        std::string where = Where(c, l, static_cast<int>(k));
        if (chunk.words.empty()) {
            out.push_back({Issue::Severity::Error, where + "the chunk has no words"});
            continue;
        }
        std::vector<std::string> seen;
        for (size_t w = 0; w < chunk.words.size(); ++w) {
            std::string word = YeSubstitute(chunk.words[w], yeFrom, yeTo);
            std::string n = "word " + std::to_string(w + 1) + " " + Quote(word);
            std::u16string units = boardtext::ToU16(word);
            size_t letters = 0;
            bool outsideBmp = false;
            for (char16_t u : units) {
                if (u != u' ') ++letters;
                if (u >= 0xD800 && u < 0xE000) outsideBmp = true;
            }
            if (letters == 0) {
                out.push_back({Issue::Severity::Error, where + n + " has no letters"});
            } else if (letters == 1) {
                out.push_back({Issue::Severity::Warning,
                               where + n + " has one letter; a single letter is never accepted, so the chunk "
                                           "cannot be finished"});
            }
            if (outsideBmp)
                out.push_back({Issue::Severity::Error,
                               where + n + " has a character outside the Basic Multilingual Plane, which a "
                                           "one-letter cell cannot hold"});
            for (size_t e = 0; e < seen.size(); ++e)
                if (seen[e] == word) {
                    out.push_back({Issue::Severity::Error, where + "words " + std::to_string(e + 1) + " and " +
                                                               std::to_string(w + 1) + " are both " + Quote(word) +
                                                               (word != chunk.words[w] ? " after the ye substitution" : "")});
                    break;
                }
            seen.push_back(std::move(word));
        }
    }
}

std::vector<SessionData::Issue> SessionData::CheckContent(const std::string& yeFrom, const std::string& yeTo) const {
    std::vector<Issue> out;
    if (yeFrom.empty()) out.push_back({Issue::Severity::Error, Where(-1) + "yeFrom is empty"});
    if (chapters.empty()) out.push_back({Issue::Severity::Error, Where(-1) + "there are no chapters"});
    for (size_t c = 0; c < chapters.size(); ++c) {
        if (chapters[c].levels.empty())
            out.push_back({Issue::Severity::Error, Where(static_cast<int>(c)) + "the chapter has no levels"});
        for (size_t l = 0; l < chapters[c].levels.size(); ++l)
            CheckLevelContent(static_cast<int>(c), static_cast<int>(l), yeFrom, yeTo, out);
    }
    return out;
}

std::vector<SessionData::Issue> SessionData::Check(const std::string& text, const std::string& source,
                                                   const std::string& yeFrom, const std::string& yeTo,
                                                   SessionData* out) {
    SessionData data;
    data.source = source;
    std::vector<Issue> issues;
    json root;
    try {
        root = engine::ParseJsonText(text);
    } catch (const engine::JsonTextError& e) {
        // The message carries the place and the reason.
        issues.push_back({Issue::Severity::Error, data.Where(-1) + "not valid JSON: " + e.what()});
        if (out) *out = std::move(data);
        return issues;
    }
    Reader reader(data, issues);
    reader.Read(root, data);
    // The word rules run on every level that was read whole, so each problem is reported
    // once and a broken level does not add follow-on errors.
    if (!HasErrors(issues)) {
        std::vector<Issue> more = data.CheckContent(yeFrom, yeTo);
        issues.insert(issues.end(), more.begin(), more.end());
    } else {
        for (size_t c = 0; c < data.chapters.size(); ++c)
            for (size_t l = 0; l < data.chapters[c].levels.size(); ++l)
                if (!reader.broken.count({static_cast<int>(c), static_cast<int>(l)}))
                    data.CheckLevelContent(static_cast<int>(c), static_cast<int>(l), yeFrom, yeTo, issues);
    }
    if (out) *out = std::move(data);
    return issues;
}

std::shared_ptr<SessionData> SessionData::LoadText(const std::string& text, const std::string& source,
                                                   const std::string& yeFrom, const std::string& yeTo) {
    auto data = std::make_shared<SessionData>();
    std::vector<Issue> issues = Check(text, source, yeFrom, yeTo, data.get());
    if (HasErrors(issues)) ThrowFirst(issues);
    return data;
}

std::shared_ptr<SessionData> SessionData::LoadFile(const std::filesystem::path& path, const std::string& yeFrom,
                                                   const std::string& yeTo) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelDataError(path.string() + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw LevelDataError(path.string() + ": cannot be read");
    return LoadText(ss.str(), path.string(), yeFrom, yeTo);
}

std::shared_ptr<SessionData> SessionData::LoadAsset() {
    std::filesystem::path p = engine::Paths::FindAsset(kAssetPath);
    if (p.empty()) throw LevelDataError(std::string(kAssetPath) + ": no such asset");
    return LoadFile(p);
}

void SessionData::CheckLevel(int chapter, int level, const std::string& yeFrom, const std::string& yeTo) const {
    if (yeFrom.empty()) throw LevelDataError(Where(-1) + "yeFrom is empty");
    if (chapter < 0 || static_cast<size_t>(chapter) >= chapters.size())
        throw LevelDataError(Where(-1) + "chapter " + std::to_string(chapter + 1) + " does not exist (there are " +
                             std::to_string(chapters.size()) + ")");
    const ChapterData& ch = chapters[static_cast<size_t>(chapter)];
    if (level < 0 || static_cast<size_t>(level) >= ch.levels.size())
        throw LevelDataError(Where(chapter) + "level " + std::to_string(level + 1) + " does not exist (there are " +
                             std::to_string(ch.levels.size()) + ")");
    std::vector<Issue> issues;
    CheckLevelContent(chapter, level, yeFrom, yeTo, issues);
    if (HasErrors(issues)) ThrowFirst(issues);
}

}  // namespace harfriz
