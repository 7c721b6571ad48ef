// The dictionary of valid words, on a process-wide object named "WordDB".
#pragma once

#include <future>
#include <string>
#include <string_view>

#include "board/WordList.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"

namespace harfriz {

class WordDB : public engine::Behaviour {
  public:
    // The word list asset, one word per line: a path under the assets folders
    // (engine::Paths::FindAsset), or an absolute path.
    std::string dbWorlds = "words.txt";
    // The dictionary. It is read on a thread of its own from OnEnable, so a level draws its
    // first frame meanwhile; this waits for it (and logs what went wrong) when it is still
    // being read.
    WordList& dic();
    // The dictionary words never accepted as extra words (NeverWords::Shipped()).
    WordList never;
    static inline engine::PerEngine<WordDB*> _p{"WordDB._p", nullptr};

    // The registered dictionary: the scene's object named "WordDB", else one made from the
    // resource template "WordDB" (or a bare one when there is no template), named "WordDB"
    // and kept across scene loads.
    static WordDB* instance();
    // Exact, ordinal lookup: no normalisation (the board letters have passed the level
    // data's ye substitution; the word list has not).
    static bool IsExist(std::string_view text);
    // Whether a spelled word that is not a target counts as an extra word: in the
    // dictionary, at least NeverWords::kMinExtraLetters letters long and not on the list
    // of words never to accept.
    static bool IsExtraWord(std::string_view text);

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // What the loading thread hands over: the words, whether the file was read, and why not.
    struct Loaded {
        WordList words;
        bool read = false;
        std::string problem;
    };

  private:
    // Takes the read dictionary over on this thread and logs the reading's problem, if any.
    void FinishLoading();

    WordList dic_;
    // Valid until FinishLoading.
    std::future<Loaded> loading_;
    std::string loadingName_;
    bool loaded_ = false;
};

}  // namespace harfriz
