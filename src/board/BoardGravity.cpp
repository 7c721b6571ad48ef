// Compaction: empty columns inside the board close from the right, then every cell drops
// onto row 0 or the cell below it. Afterwards the occupied x values are consecutive and
// each column fills y = 0, 1, 2, ... in its previous bottom-to-top order.
#include <algorithm>

#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/core/Engine.h"

namespace harfriz {

using engine::Vector3;

namespace {

float X(const WordCell* c) { return c->transform().localPosition().x; }
float Y(const WordCell* c) { return c->transform().localPosition().y; }

// The distinct x values of the board; a few dozen cells, so a flat list does.
void Columns(const WordMaker::CellList& cells, std::vector<float>& xs) {
    xs.clear();
    for (const WordCell* c : cells) {
        float x = X(c);
        if (std::find(xs.begin(), xs.end(), x) == xs.end()) xs.push_back(x);
    }
}

bool Has(const std::vector<float>& xs, float x) { return std::find(xs.begin(), xs.end(), x) != xs.end(); }

}  // namespace

void WordMaker::RemoveWordCells(const CellList& cells) {
    // Copy first: the caller may pass selectedWords, which the destruction below must not touch.
    CellList gone = cells;
    for (WordCell* c : gone) std::erase(currentCells, c);
    for (WordCell* c : gone) {
        c->IsDestroy = true;
        engine::Destroy(&c->sceneObject());
    }
    ApplyHorizontalGravity();
    ApplyVerticalGravity();
    MakeVerticalAndHorizontalList();
}

void WordMaker::ApplyHorizontalGravity() {
    std::vector<float> xs;
    for (bool moved = true; moved;) {
        moved = false;
        if (currentCells.empty()) return;
        float minX = engine::kFloatMax, maxX = -engine::kFloatMax;
        for (const WordCell* c : currentCells) {
            minX = std::min(minX, X(c));
            maxX = std::max(maxX, X(c));
        }
        Columns(currentCells, xs);
        for (float x = minX + 1; x <= maxX; x += 1) {
            if (Has(xs, x - 1) || !Has(xs, x)) continue;
            for (WordCell* c : currentCells) {
                Vector3 pos = c->transform().localPosition();
                if (pos.x == x) c->transform().SetLocalPosition({x - 1, pos.y, pos.z});
            }
            moved = true;
            Columns(currentCells, xs);
        }
    }
}

void WordMaker::ApplyVerticalGravity() {
    CellList order = currentCells;
    std::stable_sort(order.begin(), order.end(), [](const WordCell* a, const WordCell* b) { return Y(a) < Y(b); });
    for (WordCell* c : order) {
        WordCell* below = FindFirstDownestInColum(c);
        Vector3 pos = c->transform().localPosition();
        c->transform().SetLocalPosition({pos.x, below ? Y(below) + 1 : 0.0f, pos.z});
    }
}

WordCell* WordMaker::FindFirstDownestInColum(const WordCell* cell) const {
    // The highest cell strictly below; on equal y the first in board order, as a stable
    // descending sort would give.
    float x = X(cell), y = Y(cell);
    WordCell* best = nullptr;
    for (WordCell* c : currentCells) {
        if (X(c) != x || !(Y(c) < y)) continue;
        if (!best || Y(c) > Y(best)) best = c;
    }
    return best;
}

void WordMaker::MakeVerticalAndHorizontalList() {
    verticalColums.clear();
    horizontralColums.clear();
    CellList sorted = currentCells;
    std::vector<float> keys;

    // Rows: cells from left to right, grouped by y in the order the y values are met.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WordCell* a, const WordCell* b) { return X(a) < X(b); });
    for (WordCell* c : sorted) {
        auto it = std::find(keys.begin(), keys.end(), Y(c));
        if (it == keys.end()) {
            keys.push_back(Y(c));
            horizontralColums.emplace_back();
            horizontralColums.back().push_back(c);
        } else {
            horizontralColums[static_cast<size_t>(it - keys.begin())].push_back(c);
        }
    }

    // Columns: cells from bottom to top, grouped by x in the order the x values are met.
    keys.clear();
    sorted = currentCells;
    std::stable_sort(sorted.begin(), sorted.end(), [](const WordCell* a, const WordCell* b) { return Y(a) < Y(b); });
    for (WordCell* c : sorted) {
        auto it = std::find(keys.begin(), keys.end(), X(c));
        if (it == keys.end()) {
            keys.push_back(X(c));
            verticalColums.emplace_back();
            verticalColums.back().push_back(c);
        } else {
            verticalColums[static_cast<size_t>(it - keys.begin())].push_back(c);
        }
    }
}

}  // namespace harfriz
