// harfriz-levels preview: the boards of a level's chunks, as the game lays them out.
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Args.h"
#include "Commands.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "progress/GameClass.h"
#include "progress/SessionData.h"
#include "scenes/BoardAssembly.h"
#include "store/ORVEXAPI.h"

namespace harfriz::levels {

namespace {

// Draws the cells now on the board, one text line per row with the highest y first. Columns span
// only the occupied x range, but rows always go down to y 0. Cells A at (2,1), B at (2,0) and C at
// (4,0) give "A . ." above "B . C". With no cells maxY stays -1 and the result is empty.
std::string Grid(const WordMaker& m) {
    std::map<std::pair<int, int>, std::string> at;
    int minX = 0, maxX = -1, maxY = -1;
    bool first = true;
    for (const WordCell* c : m.currentCells) {
        engine::Vector3 p = c->transform().position();
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        at[{x, y}] = c->text();
        // The first cell sets both bounds outright; taking the minimum with the initial 0 would
        // add blank columns to a board that starts at x 3.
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

// The cells and words come from whatever chunk the maker has loaded, while `chunk` only picks the
// title and number. The caller must therefore load that chunk first. The ordered JSON type keeps
// the keys in the order written here.
nlohmann::ordered_json ChunkJson(const WordMaker& m, int chunk) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const WordCell* c : m.currentCells) {
        engine::Vector3 p = c->transform().position();
        cells.push_back(nlohmann::ordered_json{{"x", static_cast<int>(p.x)},
                                               {"y", static_cast<int>(p.y)},
                                               {"letter", c->text()},
                                               {"code", c->code}});
    }
    const auto& title = m.Chunks[static_cast<size_t>(chunk)].title;
    return {{"chapter", m.chapter + 1}, {"level", m.level + 1},
            {"chunk", chunk + 1},       {"title", SessionData::YeSubstitute(title, m.yeFrom, m.yeTo)},
            {"words", m.words},         {"cells", cells}};
}

}  // namespace

// Checks the arguments and the data before starting an engine, then takes one board through the
// level's chunks. Each chunk is printed before the next loads, because Grid and ChunkJson read the
// maker's live state.
int Preview(const std::vector<std::string>& argv) {
    Args args;
    if (auto problem = ParseArgs(argv, {"--chapter", "--level", "--seed", "--json"}, "preview", args))
        return Usage(*problem);
    // ParseArgs accepts a missing chapter or level, but the code below dereferences both.
    if (!args.chapter || !args.level) return Usage("preview needs --chapter and --level");
    const std::string& file = args.file;
    const std::optional<int>& chapter = args.chapter;
    const std::optional<int>& level = args.level;
    const std::optional<int>& seed = args.seed;
    const bool json = args.json;

    std::shared_ptr<SessionData> data;
    try {
        data = SessionData::LoadFile(file);
        // The options count from 1 and the data from 0, hence the subtraction here and below.
        data->CheckLevel(*chapter - 1, *level - 1, SessionData::kYeFrom, SessionData::kYeTo);
    } catch (const LevelDataError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return kBadData;
    }

    // The board runs in a headless engine with a throw-away data folder.
    engine::Log::SetEcho(false);
    engine::Harness::Options options;
    // Without --seed the seed is 1, so repeated runs start from the same one. A negative seed
    // wraps to a large unsigned value.
    options.randomSeed = static_cast<unsigned>(seed.value_or(1));
    engine::Harness h(options);
    ORVEXAPI::SetBool("TutorialEnded", true);
    // The chapter and level must be set before the first Step, since the level loads during that
    // frame.
    GameClass::currentChapter = *chapter - 1;
    GameClass::currentLevel = *level - 1;
    BoardOptions bo;
    bo.datas = data;
    bo.camera = false;
    WordMaker* maker = BuildBoard(bo);
    h.Step();  // the scene's first frame: the level and its first chunk load
    // A board that has not started after its first frame counts as a failed load. Log echo is off,
    // so the error lines are copied from the harness log to stderr; otherwise the user would see
    // only the exit code.
    if (!maker->isStart) {
        for (const auto& line : h.log().Lines())
            if (line.level == engine::LogLevel::Error) std::cerr << "error: " << line.text << "\n";
        return kBadData;
    }

    const auto& ch = data->chapters[static_cast<size_t>(*chapter - 1)];
    // The heading is left out in JSON mode so that stdout holds nothing but one object per line.
    if (!json)
        std::cout << "chapter " << *chapter << " \"" << ch.title << "\", level " << *level << " \""
                  << ch.levels[static_cast<size_t>(*level - 1)].title << "\", " << maker->Chunks.size()
                  << " chunks\n";
    for (int k = 0; k < static_cast<int>(maker->Chunks.size()); ++k) {
        // The first Step already loaded chunk 0, so only later chunks are loaded here, followed by
        // a frame before their cells are read.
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
                      << SessionData::YeSubstitute(maker->Chunks[static_cast<size_t>(k)].title, maker->yeFrom,
                                                   maker->yeTo)
                      << "\":";
            for (const auto& w : maker->words) std::cout << " " << w;
            std::cout << "\n" << Grid(*maker);
        }
    }
    return 0;
}

}  // namespace harfriz::levels
