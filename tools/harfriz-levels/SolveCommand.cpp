// harfriz-levels solve and stats: load a data file (refusing one the game would refuse),
// then play its levels with the bot or print its figures.
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Args.h"
#include "Commands.h"
#include "Solver.h"
#include "Stats.h"
#include "engine/core/Log.h"
#include "progress/SessionData.h"

namespace harfriz::levels {

namespace {

// Prints the reason and returns null when the data is refused; both commands turn that null into
// kBadData. Only LevelDataError is caught here, so other exceptions pass on to the caller.
std::shared_ptr<SessionData> Load(const std::string& file) {
    try {
        return SessionData::LoadFile(file);
    } catch (const LevelDataError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return nullptr;
    }
}

}  // namespace

int Solve(const std::vector<std::string>& argv) {
    Args args;
    if (auto problem = ParseArgs(argv, {"--chapter", "--level", "--seeds"}, "solve", args))
        return Usage(*problem);
    std::shared_ptr<SessionData> data = Load(args.file);
    if (!data) return kBadData;
    // Without this test a chapter past the end would match no level in the loop below, and the
    // command would report 0 of 0 levels and exit with 0. When --level is given as well,
    // CheckLevel covers the pair instead.
    if (args.chapter && !args.level && static_cast<size_t>(*args.chapter) > data->chapters.size()) {
        std::cerr << "error: " << data->Where(-1) << "there is no chapter " << *args.chapter
                  << " (the file has " << data->chapters.size() << ")\n";
        return kBadData;
    }
    if (args.level) {
        try {
            // Dereferencing the chapter is fine here because ParseArgs refuses --level without
            // --chapter.
            data->CheckLevel(*args.chapter - 1, *args.level - 1, SessionData::kYeFrom, SessionData::kYeTo);
        } catch (const LevelDataError& e) {
            std::cerr << "error: " << e.what() << "\n";
            return kBadData;
        }
    }
    const int seeds = args.seeds.value_or(5);
    engine::Log::SetEcho(false);

    int levels = 0, failed = 0;
    for (size_t c = 0; c < data->chapters.size(); ++c)
        for (size_t l = 0; l < data->chapters[c].levels.size(); ++l) {
            // An option that was not given filters nothing, so the loop plays one level, one
            // chapter or the whole file.
            if ((args.chapter && static_cast<int>(c) != *args.chapter - 1) ||
                (args.level && static_cast<int>(l) != *args.level - 1))
                continue;
            LevelReport r = SolveLevel(data, static_cast<int>(c), static_cast<int>(l), seeds);
            // std::endl flushes, so each level's line shows as soon as it has been played.
            std::cout << r.Line(*data) << std::endl;
            ++levels;
            // One seed short of every star makes the whole level count as failed, and a single
            // failed level makes the exit code kBadData.
            failed += !r.allStars();
        }
    std::cout << args.file << ": " << levels - failed << " of " << levels << " levels won with every star on "
              << seeds << (seeds == 1 ? " seed\n" : " seeds\n");
    return failed > 0 ? kBadData : 0;
}

int Stats(const std::vector<std::string>& argv) {
    Args args;
    // The empty set of allowed options makes ParseArgs refuse every "--" option, --json included.
    if (auto problem = ParseArgs(argv, {}, "stats", args)) return Usage(*problem);
    std::shared_ptr<SessionData> data = Load(args.file);
    if (!data) return kBadData;
    std::cout << StatsText(*data) << "\n" << CurveChart(*data);
    return 0;
}

}  // namespace harfriz::levels
