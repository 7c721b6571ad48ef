// The extra-words collection: dictionary words that are not targets, each counted once for
// the whole installation.
//
// What the board needs so far: the open flag that blocks input, the once-only test and the
// recording of a new word (the list in "Inventory", the counted flag "FoundExtra." + word).
// The window itself, its list items and progress, and the bonus every bonusSize words are
// still to come; until then words simply collect in the inventory, so no bonus is lost.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace harfriz {

class ExtraWordsWindow : public engine::Behaviour {
public:
    bool visible = false;
    std::vector<std::string> inventory;
    int bonusSize = 10;

    // Not in the inventory and never counted before.
    bool CanAddWord(const std::string& word) const;
    void AddExtraWord(const std::string& word);

    void Start() override;

private:
    void SaveInventory() const;
};

}  // namespace harfriz
