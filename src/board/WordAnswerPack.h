// One target word's row in the answer list: a slot per letter, a round highlight while the
// word can be spelled on the board, and a completed look once it has been found.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Prefab.h"

namespace harfriz {

class SeperateLetterUI;
class WordCell;

class WordAnswerPack : public engine::Behaviour {
  public:
    bool canFound = false;                                       // mirrors whether bgRound is shown
    std::shared_ptr<const engine::Prefab> seperateLetterPrefab;  // a SeperateLetterUI template
    engine::Ref<engine::SpriteRenderer> bgRound;                 // sliced
    engine::Ref<engine::SpriteRenderer> bgComplete;              // sliced
    engine::Ref<engine::TextMesh> completeWord;
    engine::Ref<engine::TextMesh> completeWordShadow;
    std::string word;     // as it comes from the chunk
    std::string wordFix;  // without spaces: the letters the board must hold
    float seprateLetterSpaces = 0.5f;
    engine::Ref<engine::SceneObject> seperateView;
    engine::Ref<engine::SceneObject> completeView;
    float fullLength = 0;
    std::vector<SeperateLetterUI*> letters;
    std::string foundPlace;  // "Vertical N" / "Horizontal N" of the last line it was found in
    // The cells spelling wordFix in that line, first letter first. They may have left the
    // board since (a re-arrangement), which empties them.
    std::vector<engine::Ref<WordCell>> currectWords;
    bool found = false;

    void Init(const std::string& word);
    void SetCanFound(bool b, const std::string& place);
    void SetCurrectWords(const std::vector<WordCell*>& cc);
    // Found: the letters fly in from the given cells and the row plays "WordAnswerTrue".
    void CurrectAnimate(const std::vector<WordCell*>& cells);

    // wordFix letter by letter (UTF-8 per UTF-16 unit), for matching against cell texts.
    const std::vector<std::string>& fixLetters() const { return fixLetters_; }

  private:
    std::vector<std::string> fixLetters_;
};

}  // namespace harfriz
