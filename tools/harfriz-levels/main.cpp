// harfriz-levels: checks level data files and shows the boards the game lays out.
//
//   harfriz-levels validate FILE...
//       Every check the game makes when it loads the data, plus warnings for target words
//       the dictionary does not know and for one-letter words. Exits 1 on any error.
//   harfriz-levels preview FILE --chapter C --level L [--seed S] [--json]
//       Lays out every chunk of the level as the game does (chapter and level from 1) and
//       prints each board as a grid of letters, top row first ("." = free), or with --json
//       one JSON object per line and chunk with its words and its cells.
//
// Exit codes: 0 fine, 1 bad data, 2 bad command line.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/BoardText.h"
#include "progress/GameClass.h"
#include "progress/SessionData.h"
#include "board/WordCell.h"
#include "board/WordList.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "scenes/BoardAssembly.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;

namespace {

constexpr int kBadData = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: harfriz-levels validate FILE...\n"
    "       harfriz-levels preview FILE --chapter C --level L [--seed S] [--json]\n"
    "  validate  check level data files (errors stop the game; warnings do not)\n"
    "  preview   lay out every chunk of a level as the game does; C and L count from 1;\n"
    "            S seeds the random generator before the level loads (default 1; the\n"
    "            first level of the first chapter is always reseeded with 100 by the game);\n"
    "            --json prints one object per chunk: chunk, title, words, cells {x, y, letter, code}\n";

int Usage(const std::string& problem) {
    std::cerr << "harfriz-levels: " << problem << "\n" << kUsageText;
    return kUsage;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<int> ParseInt(const std::string& s) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// ---- validate -------------------------------------------------------------------

int Validate(const std::vector<std::string>& files) {
    if (files.empty()) return Usage("validate needs at least one FILE");
    WordList dictionary;
    std::filesystem::path dictPath = engine::Paths::FindAsset("words.txt");
    bool haveDictionary = !dictPath.empty() && dictionary.LoadFile(dictPath);

    bool anyError = false;
    for (const std::string& file : files) {
        std::optional<std::string> text = ReadFile(file);
        if (!text) {
            std::cout << "error: " << file << ": cannot be read\n";
            anyError = true;
            continue;
        }
        SessionData data;
        std::vector<SessionData::Issue> issues =
            SessionData::Check(*text, file, SessionData::kYeFrom, SessionData::kYeTo, &data);
        size_t errors = 0;
        for (const auto& i : issues) errors += i.severity == SessionData::Issue::Severity::Error;

        if (errors == 0 && haveDictionary) {
            for (size_t c = 0; c < data.chapters.size(); ++c)
                for (size_t l = 0; l < data.chapters[c].levels.size(); ++l) {
                    const auto& chunks = data.chapters[c].levels[l].chunks;
                    for (size_t k = 0; k < chunks.size(); ++k)
                        for (size_t w = 0; w < chunks[k].words.size(); ++w) {
                            std::string word =
                                SessionData::YeSubstitute(chunks[k].words[w], SessionData::kYeFrom, SessionData::kYeTo);
                            if (dictionary.IsExist(word) || dictionary.IsExist(boardtext::RemoveSpaces(word))) continue;
                            issues.push_back({SessionData::Issue::Severity::Warning,
                                              data.Where(static_cast<int>(c), static_cast<int>(l), static_cast<int>(k)) +
                                                  "word " + std::to_string(w + 1) + " \"" + word +
                                                  "\" is not in the dictionary"});
                        }
                }
        } else if (errors == 0) {
            issues.push_back({SessionData::Issue::Severity::Warning,
                              file + ": the dictionary (words.txt) was not found; its check was skipped"});
        }

        size_t warnings = issues.size() - errors;
        for (const auto& i : issues)
            std::cout << (i.severity == SessionData::Issue::Severity::Error ? "error: " : "warning: ") << i.message
                      << "\n";
        std::cout << file << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
                  << (warnings == 1 ? " warning\n" : " warnings\n");
        anyError |= errors > 0;
    }
    return anyError ? kBadData : 0;
}

// ---- preview --------------------------------------------------------------------

std::string Grid(const WordMaker& m) {
    std::map<std::pair<int, int>, std::string> at;
    int minX = 0, maxX = -1, maxY = -1;
    bool first = true;
    for (const WordCell* c : m.currentCells) {
        engine::Vector3 p = c->transform().position();
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        at[{x, y}] = c->text();
        minX = first ? x : std::min(minX, x);
        maxX = first ? x : std::max(maxX, x);
        maxY = std::max(maxY, y);
        first = false;
    }
    std::string s;
    for (int y = maxY; y >= 0; --y) {
        s += "  ";
        for (int x = minX; x <= maxX; ++x) {
            auto it = at.find({x, y});
            s += (x == minX ? "" : " ") + (it == at.end() ? std::string(".") : it->second);
        }
        s += "\n";
    }
    return s;
}

nlohmann::ordered_json ChunkJson(const WordMaker& m, int chunk) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const WordCell* c : m.currentCells) {
        engine::Vector3 p = c->transform().position();
        cells.push_back(nlohmann::ordered_json{{"x", static_cast<int>(p.x)}, {"y", static_cast<int>(p.y)}, {"letter", c->text()},
                         {"code", c->code}});
    }
    const auto& title = m.Chunks[static_cast<size_t>(chunk)].title;
    return {{"chapter", m.chapter + 1},
            {"level", m.level + 1},
            {"chunk", chunk + 1},
            {"title", SessionData::YeSubstitute(title, m.yeFrom, m.yeTo)},
            {"words", m.words},
            {"cells", cells}};
}

int Preview(const std::vector<std::string>& args) {
    std::string file;
    std::optional<int> chapter, level, seed;
    bool json = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i], value;
        bool hasValue = false;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasValue = true;
        }
        auto number = [&](std::optional<int>& out, bool positive) -> std::optional<int> {
            if (!hasValue) {
                if (i + 1 >= args.size()) return std::nullopt;
                value = args[++i];
            }
            std::optional<int> v = ParseInt(value);
            if (!v || (positive && *v < 1)) return std::nullopt;
            out = v;
            return v;
        };
        if (a == "--chapter" || a == "--level") {
            if (!number(a == "--chapter" ? chapter : level, true))
                return Usage(a + " needs a whole number from 1 on, not \"" + value + "\"");
        } else if (a == "--seed") {
            if (!number(seed, false)) return Usage("--seed needs a whole number, not \"" + value + "\"");
        } else if (a == "--json" && !hasValue) {
            json = true;
        } else if (a.rfind("--", 0) == 0) {
            return Usage("unknown option " + args[i]);
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage("preview takes one FILE (got \"" + file + "\" and \"" + a + "\")");
        }
    }
    if (file.empty()) return Usage("preview needs a FILE");
    if (!chapter || !level) return Usage("preview needs --chapter and --level");

    std::shared_ptr<SessionData> data;
    try {
        data = SessionData::LoadFile(file);
        data->CheckLevel(*chapter - 1, *level - 1, SessionData::kYeFrom, SessionData::kYeTo);
    } catch (const LevelDataError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return kBadData;
    }

    // The board runs in a headless engine with a throw-away data folder.
    engine::Log::SetEcho(false);
    engine::Harness::Options options;
    options.randomSeed = static_cast<unsigned>(seed.value_or(1));
    engine::Harness h(options);
    ORVEXAPI::SetBool("TutorialEnded", true);
    GameClass::currentChapter = *chapter - 1;
    GameClass::currentLevel = *level - 1;
    BoardOptions bo;
    bo.datas = data;
    bo.camera = false;
    WordMaker* maker = BuildBoard(bo);
    h.Step();  // the scene's first frame: the level and its first chunk load
    if (!maker->isStart) {
        for (const auto& line : h.log().Lines())
            if (line.level == engine::LogLevel::Error) std::cerr << "error: " << line.text << "\n";
        return kBadData;
    }

    const auto& ch = data->chapters[static_cast<size_t>(*chapter - 1)];
    if (!json)
        std::cout << "chapter " << *chapter << " \"" << ch.title << "\", level " << *level << " \""
                  << ch.levels[static_cast<size_t>(*level - 1)].title << "\", " << maker->Chunks.size() << " chunks\n";
    for (int k = 0; k < static_cast<int>(maker->Chunks.size()); ++k) {
        if (k > 0) {
            // As the chunk advance does it, once the previous chunk is finished.
            maker->CurrentChunkIndex = k;
            maker->LoadChunk(k);
            h.Step();
        }
        if (json) {
            std::cout << ChunkJson(*maker, k).dump() << "\n";
        } else {
            std::cout << "\nchunk " << k + 1 << " \""
                      << SessionData::YeSubstitute(maker->Chunks[static_cast<size_t>(k)].title, maker->yeFrom, maker->yeTo)
                      << "\":";
            for (const auto& w : maker->words) std::cout << " " << w;
            std::cout << "\n" << Grid(*maker);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command");
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "validate") return Validate(args);
    if (command == "preview") return Preview(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsageText;
        return 0;
    }
    return Usage("unknown command \"" + command + "\"");
}
