// The letter tiles of a chunk: one per letter of the chunk's words, waiting high above
// their cells and dropping in bottom row first, one every 0.03 s from 2 s on.
#include <algorithm>

#include "board/WordCellAnimated.h"
#include "board/WordMaker.h"
#include "engine/runtime/Engine.h"
#include "progress/BoardText.h"

namespace harfriz {

void WordMaker::MakeAnimatedCells() {
    for (WordCellAnimated* tile : wordcellAnimatedList) engine::Destroy(&tile->sceneObject());
    wordcellAnimatedList.clear();

    for (const std::string& w : words) {
        const std::u16string units = boardtext::ToU16(w);
        for (size_t i = 0; i < units.size(); ++i) {
            if (units[i] == u' ') continue;
            engine::SceneObject* o = sampleCellAnimated ? sampleCellAnimated->Instantiate(nullptr) : nullptr;
            WordCellAnimated* tile = o ? o->GetComponent<WordCellAnimated>() : nullptr;
            if (!tile) {
                if (o) engine::Destroy(o);
                throw std::runtime_error(
                    "WordMaker: the tile template is missing or has no WordCellAnimated");
            }
            tile->targetCode = w + std::to_string(i);
            tile->SetText(boardtext::UnitToU8(units[i]));
            tile->FindTargetCell();
            wordcellAnimatedList.push_back(tile);
        }
    }

    // Every tile hovers at the same height above its own cell, so this is the board order:
    // bottom row first, each row from left to right.
    std::stable_sort(wordcellAnimatedList.begin(), wordcellAnimatedList.end(),
                     [](const WordCellAnimated* a, const WordCellAnimated* b) {
                         engine::Vector3 pa = a->transform().position(), pb = b->transform().position();
                         return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
                     });
    for (size_t i = 0; i < wordcellAnimatedList.size(); ++i) {
        WordCellAnimated* tile = wordcellAnimatedList[i];
        tile->animating = false;
        tile->ttt = 0;
        tile->startTime = 2 + 0.03f * static_cast<float>(i);
    }
}

}  // namespace harfriz
