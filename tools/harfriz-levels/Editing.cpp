/*
 * Gathers editing warnings about a loaded data file. EditingIssues first flattens all chunks into
 * one list, then builds a sorted set of board keys per chunk and an index from each key to the
 * chunks that use it. The overlap and reuse checks read those two structures, so they must be
 * complete before either check starts. The difficulty check stands apart and works level by level
 * from Figures.
 */
#include "Editing.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "Stats.h"
#include "progress/BoardText.h"

namespace harfriz::levels {

namespace {

using Issue = SessionData::Issue;

const std::string kZwnj = "\u200C";

// Indices are 0-based, and Place adds 1 for display. The data pointer refers into the
// SessionData's own vectors, so a ChunkRef is valid only while that data stays alive and
// unchanged.
struct ChunkRef {
    int chapter, level, chunk;
    const SessionData::Chunk* data;
};

// A word as the board holds it: after the ye substitution, without spaces.
std::string Key(const std::string& word) {
    // Spellings that differ only in spaces or in the substituted ye give the same key, so the
    // overlap and reuse checks count them as one word.
    return boardtext::RemoveSpaces(SessionData::YeSubstitute(word, SessionData::kYeFrom, SessionData::kYeTo));
}

std::string Place(const ChunkRef& r) {
    return "chapter " + std::to_string(r.chapter + 1) + ", level " + std::to_string(r.level + 1) +
           ", chunk " + std::to_string(r.chunk + 1) + " \"" + r.data->title + "\"";
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

Issue Warn(std::string message) {
    return {Issue::Severity::Warning, std::move(message)};
}

}  // namespace

bool TitleGivesAway(const std::string& title, const std::string& word) {
    auto spaced = [](std::string s) {
        s = SessionData::YeSubstitute(s, SessionData::kYeFrom, SessionData::kYeTo);
        for (size_t at; (at = s.find(kZwnj)) != std::string::npos;) s.replace(at, kZwnj.size(), " ");
        // The added spaces at both ends let a plain substring search find whole words: "red car"
        // becomes " red car ", which contains " car " but not " ca ".
        return " " + std::string(boardtext::Trim(s)) + " ";
    };
    const std::string t = spaced(title), w = spaced(word);
    // An empty word is just the two added spaces, which would match an empty title.
    if (w.size() <= 2) return false;
    if (t.find(w) != std::string::npos) return true;  // the whole word, between spaces
    const std::string bare = w.substr(1, w.size() - 2);
    // Here the word is searched without its outer spaces, so it also matches inside a longer one.
    // Shorter words are held to the whole-word test above, because two letters turn up by chance
    // in many titles.
    return boardtext::Length16(boardtext::RemoveSpaces(bare)) >= 3 && t.find(bare) != std::string::npos;
}

std::vector<Issue> EditingIssues(const SessionData& data) {
    std::vector<Issue> out;
    std::vector<ChunkRef> chunks;
    for (size_t c = 0; c < data.chapters.size(); ++c)
        for (size_t l = 0; l < data.chapters[c].levels.size(); ++l) {
            const auto& lv = data.chapters[c].levels[l];
            for (size_t k = 0; k < lv.chunks.size(); ++k)
                chunks.push_back(
                    {static_cast<int>(c), static_cast<int>(l), static_cast<int>(k), &lv.chunks[k]});
        }

    std::vector<std::set<std::string>> keys;
    std::map<std::string, std::vector<size_t>> usedIn;  // word -> chunks, in file order
    for (size_t i = 0; i < chunks.size(); ++i) {
        const ChunkRef& r = chunks[i];
        keys.emplace_back();
        for (const std::string& w : r.data->words) {
            if (TitleGivesAway(r.data->title, w))
                out.push_back(Warn(data.Where(r.chapter, r.level, r.chunk) + "the title \"" + r.data->title +
                                   "\" gives away its word \"" + w + "\""));
            // A word repeated within one chunk is inserted only once, so usedIn lists that chunk
            // once and the reuse count is of chunks, not of occurrences.
            if (keys.back().insert(Key(w)).second) usedIn[Key(w)].push_back(i);
        }
    }

    // Starting j after i visits each pair once; the warning is placed at the earlier chunk and
    // names the later one.
    for (size_t i = 0; i < chunks.size(); ++i)
        for (size_t j = i + 1; j < chunks.size(); ++j) {
            std::vector<std::string> shared;
            // set_intersection needs both ranges sorted, which std::set guarantees.
            std::set_intersection(keys[i].begin(), keys[i].end(), keys[j].begin(), keys[j].end(),
                                  std::back_inserter(shared));
            const size_t smaller = std::min(keys[i].size(), keys[j].size());
            // Doubling avoids rounding a half. With 5 words in the smaller chunk, 2 shared pass (4
            // <= 5) and 3 warn (6 > 5); exactly half, such as 2 of 4, passes. An empty chunk gives
            // 0 <= 0 and is skipped.
            if (shared.size() * 2 <= smaller) continue;
            const ChunkRef& a = chunks[i];
            out.push_back(Warn(data.Where(a.chapter, a.level, a.chunk) + "shares " +
                               std::to_string(shared.size()) + " of its words with " + Place(chunks[j]) +
                               " (" + Joined(shared) + "); keep it to half of the smaller chunk at most"));
        }

    for (const auto& [word, in] : usedIn) {
        if (in.size() <= static_cast<size_t>(kMaxChunksPerWord)) continue;
        std::string places;
        for (size_t i : in) places += (places.empty() ? "" : "; ") + Place(chunks[i]);
        out.push_back(Warn(data.Where(-1) + "the word \"" + word + "\" is used in " +
                           std::to_string(in.size()) + " chunks, more than " +
                           std::to_string(kMaxChunksPerWord) + ": " + places));
    }

    char buf[160];
    double previousAverage = 0;
    for (size_t c = 0; c < data.chapters.size(); ++c) {
        const auto& levels = data.chapters[c].levels;
        double sum = 0, previous = 0;
        for (size_t l = 0; l < levels.size(); ++l) {
            const double d = Figures(levels[l]).difficulty;
            // After a level of 10.0 the floor is 9.5, so 9.6 passes and 9.4 warns. The first level
            // of a chapter is not compared with the last level of the chapter before.
            if (l > 0 && d < previous * (1 - kDipMargin)) {
                std::snprintf(buf, sizeof buf,
                              "difficulty %.1f is below %.1f of the level before it (%.0f %% allowed)", d,
                              previous, kDipMargin * 100);
                out.push_back(Warn(data.Where(static_cast<int>(c), static_cast<int>(l)) + buf));
            }
            previous = d;
            sum += d;
        }
        // Avoids dividing by zero and leaves previousAverage alone, so the next chapter is
        // compared with the last one that had levels.
        if (levels.empty()) continue;
        const double average = sum / static_cast<double>(levels.size());
        // Chapter averages get no margin: any drop at all warns, unlike the level test above.
        if (c > 0 && average < previousAverage) {
            std::snprintf(buf, sizeof buf, "difficulty %.1f on average is below the chapter before it (%.1f)",
                          average, previousAverage);
            out.push_back(Warn(data.Where(static_cast<int>(c)) + buf));
        }
        previousAverage = average;
    }
    return out;
}

}  // namespace harfriz::levels
