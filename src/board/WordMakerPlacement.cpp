// Dropping a chunk's words onto the board: each word goes in whole as a horizontal or
// vertical line, maybe reversed, near x = 0; a letter landing on an occupied position
// pushes the occupants aside by one step. Gravity then compacts the layout.
#include <utility>

#include "board/GameCamera.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "presentation/Util.h"
#include "progress/BoardText.h"

namespace harfriz {

using engine::Random;
using engine::Vector3;

WordCell* WordMaker::MakeCell(const std::string& letter, std::string cellCode, Vector3 pos) {
    engine::SceneObject* o = sampleCell ? sampleCell->Instantiate(nullptr) : nullptr;
    // A new cell registers itself last; asking the object is the slow way round.
    WordCell* cell = !WordCell::allCells->empty() && o && &WordCell::allCells->back()->sceneObject() == o
                         ? WordCell::allCells->back()
                         : (o ? o->GetComponent<WordCell>() : nullptr);
    if (!cell) {
        if (o) engine::Destroy(o);
        throw std::runtime_error("WordMaker: the cell template is missing or has no WordCell");
    }
    cell->SetText(letter);
    cell->code = std::move(cellCode);
    o->transform().SetPosition(pos);
    return cell;
}

void WordMaker::SetCells(const std::vector<std::string>& _words) {
    for (const std::string& word : _words) {
        const std::u16string w = boardtext::ToU16(word);
        const int L = static_cast<int>(w.size());
        const float d = Random::Value();
        const float v = Random::Value();
        const bool horizontal = d < 0.6f;
        const bool reversed = v > 0.5f;
        const std::u16string s = reversed ? Util::Reverse(w) : w;

        int x0;
        if (horizontal) {
            int r = Random::Range(-L, L);
            x0 = r / 5;  // truncates toward zero: short words start in column 0
        } else {
            x0 = Random::Range(-8, 8);
        }
        float y0 = 0;
        if (WordCell* top = FindHieghtsInColum(static_cast<float>(x0))) {
            float ty = CellPos(top).y;
            y0 = Random::Value() > 0.5f ? ty + 1 : ty;  // on the top cell: it is pushed aside
        }

        for (int i = 0; i < L; ++i) {
            if (s[static_cast<size_t>(i)] == u' ') continue;  // a space keeps its place free
            int index = reversed ? L - 1 - i : i;
            Vector3 pos = horizontal ? Vector3{static_cast<float>(x0 + i), y0, 0}
                                     : Vector3{static_cast<float>(x0), y0 + static_cast<float>(i), 0};
            WordCell* cell =
                MakeCell(boardtext::UnitToU8(s[static_cast<size_t>(i)]), word + std::to_string(index), pos);
            if (WordCell* k = FindConflict(cell)) {
                if (horizontal)
                    VerticalOpen(k);
                else
                    HorizontalOpen(k);
            }
            currentCells.push_back(cell);
        }
    }
    // The lines rebuilt here describe the board before its gravities; their reader
    // rebuilds them before use.
    MakeVerticalAndHorizontalList();
    ApplyHorizontalGravity();
    ApplyVerticalGravity();
    if (GameCamera::p) GameCamera::p->Locate(true);
}

WordCell* WordMaker::FindHieghtsInColum(float x) const {
    WordCell* best = nullptr;
    float bestY = 0;
    for (WordCell* c : currentCells) {
        Vector3 pos = CellPos(c);
        if (pos.x != x) continue;
        if (!best || pos.y > bestY) {
            best = c;
            bestY = pos.y;
        }
    }
    return best;
}

WordCell* WordMaker::FindConflict(const WordCell* cell) const {
    Vector3 at = CellPos(cell);
    for (WordCell* c : currentCells)
        if (c != cell && CellPos(c) == at) return c;
    return nullptr;
}

void WordMaker::VerticalOpen(const WordCell* cell) {
    Vector3 at = CellPos(cell);
    for (WordCell* c : currentCells) {
        Vector3 pos = CellPos(c);
        if (pos.x == at.x && pos.y >= at.y) c->transform().SetPosition({pos.x, pos.y + 1, pos.z});
    }
}

void WordMaker::HorizontalOpen(const WordCell* cell) {
    Vector3 at = CellPos(cell);
    for (WordCell* c : currentCells) {
        Vector3 pos = CellPos(c);
        if (pos.y == at.y && pos.x >= at.x) c->transform().SetPosition({pos.x + 1, pos.y, pos.z});
    }
}

}  // namespace harfriz
