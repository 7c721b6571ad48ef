// harfriz-levels: checks level data files, shows the boards the game lays out, plays the
// levels with the game's bot and prints the figures of the difficulty curve.
//
//   harfriz-levels validate FILE...
//       Every check the game makes when it loads the data, plus warnings for target words
//       the dictionary does not know and for editing faults (Editing.h). Exits 1 on any error.
//   harfriz-levels preview FILE --chapter C --level L [--seed S] [--json]
//       Lays out every chunk of the level as the game does (chapter and level from 1) and
//       prints each board as a grid of letters, top row first ("." = free), or with --json
//       one JSON object per line and chunk with its words and its cells.
//   harfriz-levels solve FILE [--chapter C [--level L]] [--seeds N]
//       Plays every level (or a chapter's, or one) with the bot on seeds 1..N (default 5) and
//       prints a line per level; exits 1 when a level is not won with every star on every seed.
//   harfriz-levels stats FILE
//       Per chapter and level: chunks, words, letters, longest word, time, difficulty; then
//       the difficulty curve as a chart, one row per level.
//
// Exit codes: 0 fine, 1 bad data or a level that cannot be won, 2 bad command line.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Args.h"
#include "Commands.h"
#include "engine/platform/AtomicFile.h"

namespace harfriz::levels {

const char* const kUsageText =
    "usage: harfriz-levels validate FILE...\n"
    "       harfriz-levels preview FILE --chapter C --level L [--seed S] [--json]\n"
    "       harfriz-levels solve FILE [--chapter C [--level L]] [--seeds N]\n"
    "       harfriz-levels stats FILE\n"
    "  validate  check level data files (errors stop the game; warnings do not): the game's\n"
    "            checks, words the dictionary lacks, and editing faults: a chunk title that is\n"
    "            or contains one of its words, two chunks sharing more than half of their\n"
    "            words, a word in more than 3 chunks, a level easier than the one before it\n"
    "            by more than 5 %, a chapter easier on average than the one before\n"
    "  preview   lay out every chunk of a level as the game does; C and L count from 1;\n"
    "            S seeds the random generator before the level loads (default 1; the\n"
    "            first level of the first chapter is always reseeded with 100 by the game);\n"
    "            --json prints one object per chunk: chunk, title, words, cells {x, y, letter, code}\n"
    "  solve     play every level (or a chapter's, or one) with the game's bot on seeds 1..N\n"
    "            (default 5): per level whether every chunk was finished, the stars, the\n"
    "            moves and the time used against the clock; exits 1 if a level is not won\n"
    "            with every star\n"
    "  stats     per chapter and level: chunks, words, letters, longest word, time and the\n"
    "            difficulty figure (letters per minute x letters per chunk / 10), then the\n"
    "            difficulty curve as a chart, one row per level, dips marked\n";

int Usage(const std::string& problem) {
    std::cerr << "harfriz-levels: " << problem << "\n" << kUsageText;
    return kUsage;
}

}  // namespace harfriz::levels

namespace {

int Run(std::vector<std::string> args) {
    using namespace harfriz::levels;
    // The headless games play in temporary folders thrown away afterwards: their saves need
    // no flush to disk (an fsync of file and folder per write).
    engine::SetFlushToDisk(false);
    if (args.empty()) return Usage("no command");
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "validate") return Validate(args);
    if (command == "preview") return Preview(args);
    if (command == "solve") return Solve(args);
    if (command == "stats") return Stats(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsageText;
        return 0;
    }
    return Usage("unknown command \"" + command + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        // Whatever a command did not expect still ends with a message and the data exit code.
        std::cerr << "harfriz-levels: " << e.what() << "\n";
        return harfriz::levels::kBadData;
    }
}
