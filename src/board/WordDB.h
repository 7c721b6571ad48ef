// The dictionary of valid words, on a process-wide object named "WordDB".
#pragma once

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
    WordList dic;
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
    void OnDestroy() override;

  private:
    bool loaded_ = false;
};

}  // namespace harfriz
