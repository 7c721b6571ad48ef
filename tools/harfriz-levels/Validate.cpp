// harfriz-levels validate: the game's load checks, the dictionary check and the editing checks.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Args.h"
#include "Commands.h"
#include "Editing.h"
#include "board/WordList.h"
#include "engine/platform/InputFile.h"
#include "engine/platform/Paths.h"
#include "progress/BoardText.h"
#include "progress/SessionData.h"

namespace harfriz::levels {

// Each file is checked on its own: one that cannot be read or holds errors sets anyError, and the
// loop goes on, so a single run reports on every file named. The dictionary and editing checks run
// only when SessionData::Check found no error. Warnings leave the exit code at 0.
int Validate(const std::vector<std::string>& files) {
    if (files.empty()) return Usage("validate needs at least one FILE");
    WordList dictionary;
    std::filesystem::path dictPath = engine::Paths::FindAsset("words.txt");
    bool haveDictionary = !dictPath.empty() && dictionary.LoadFile(dictPath);

    bool anyError = false;
    for (const std::string& file : files) {
        std::optional<std::string> text;
        try {
            text = ReadWholeFile(file);
        } catch (const engine::InputFileError& e) {
            std::cout << "error: " << e.what() << "\n";
            anyError = true;
            continue;
        }
        SessionData data;
        std::vector<SessionData::Issue> issues =
            SessionData::Check(*text, file, SessionData::kYeFrom, SessionData::kYeTo, &data);
        size_t errors = 0;
        // The comparison counts as 0 or 1, so the sum is the number of errors; warnings from Check
        // stay in the list uncounted.
        for (const auto& i : issues) errors += i.severity == SessionData::Issue::Severity::Error;

        if (errors == 0 && haveDictionary) {
            for (size_t c = 0; c < data.chapters.size(); ++c)
                for (size_t l = 0; l < data.chapters[c].levels.size(); ++l) {
                    const auto& chunks = data.chapters[c].levels[l].chunks;
                    for (size_t k = 0; k < chunks.size(); ++k)
                        for (size_t w = 0; w < chunks[k].words.size(); ++w) {
                            // The word is looked up after the kYeFrom to kYeTo substitution, and
                            // the warning quotes that form, which can differ from the spelling in
                            // the file.
                            std::string word = SessionData::YeSubstitute(
                                chunks[k].words[w], SessionData::kYeFrom, SessionData::kYeTo);
                            // A target of several words passes when the dictionary holds it either
                            // with its spaces or joined together.
                            if (dictionary.IsExist(word) || dictionary.IsExist(boardtext::RemoveSpaces(word)))
                                continue;
                            issues.push_back(
                                {SessionData::Issue::Severity::Warning,
                                 data.Where(static_cast<int>(c), static_cast<int>(l), static_cast<int>(k)) +
                                     "word " + std::to_string(w + 1) + " \"" + word +
                                     "\" is not in the dictionary"});
                        }
                }
        } else if (errors == 0) {
            // Without a dictionary the file can still pass: this is one warning per file, not an
            // error.
            issues.push_back({SessionData::Issue::Severity::Warning,
                              file + ": the dictionary (words.txt) was not found; its check was skipped"});
        }

        if (errors == 0)
            for (SessionData::Issue& i : EditingIssues(data)) issues.push_back(std::move(i));

        // The errors were counted before the later checks added their issues, so whatever those
        // add lands here. With 2 warnings from Check and 3 unknown words, the line reads "0
        // errors, 5 warnings".
        size_t warnings = issues.size() - errors;
        for (const auto& i : issues)
            std::cout << (i.severity == SessionData::Issue::Severity::Error ? "error: " : "warning: ")
                      << i.message << "\n";
        std::cout << file << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
                  << (warnings == 1 ? " warning\n" : " warnings\n");
        anyError |= errors > 0;
    }
    return anyError ? kBadData : 0;
}

}  // namespace harfriz::levels
