// Compaction: empty columns inside the board close from the right, then every cell drops
// onto row 0 or the cell below it. Afterwards the occupied x values are consecutive and
// each column fills y = 0, 1, 2, ... in its previous bottom-to-top order.
//
// Both gravities reach the end state of the step-by-step rules directly (see each), and
// work on a snapshot of the positions: boards are a few dozen cells.
#include <algorithm>

#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/runtime/Engine.h"

namespace harfriz {

using engine::Vector3;

namespace {

float X(const WordCell* c) {
    return CellPos(c).x;
}
float Y(const WordCell* c) {
    return CellPos(c).y;
}

// Moves a cell on the board (cells stand at the scene root).
void Move(WordCell* c, Vector3 p) {
    c->sceneObject().transform().SetPosition(p);
}

// A stable sort by one coordinate; insertion sort, as the lists are short.
template <class P, class Key>
void InsertionSortBy(std::vector<P>& v, Key key) {
    for (size_t i = 1; i < v.size(); ++i) {
        P e = v[i];
        const float k = key(e);
        size_t j = i;
        for (; j > 0 && key(v[j - 1]) > k; --j) v[j] = v[j - 1];
        v[j] = e;
    }
}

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
    // Each pass of the closing slides every column right of an empty one a step left, and
    // passes repeat until nothing moves; the leftmost column never moves. What that leaves
    // is the columns in their order on consecutive x from the leftmost one, so the columns
    // are given those places directly.
    if (currentCells.empty()) return;
    std::vector<float>& xs = columnXs_;
    xs.clear();
    for (const WordCell* c : currentCells) {
        float x = X(c);
        if (std::find(xs.begin(), xs.end(), x) == xs.end()) xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    if (xs.back() - xs.front() == static_cast<float>(xs.size() - 1)) return;  // no gap
    for (WordCell* c : currentCells) {
        Vector3 pos = CellPos(c);
        const auto rank = std::lower_bound(xs.begin(), xs.end(), pos.x) - xs.begin();
        Move(c, {xs[0] + static_cast<float>(rank), pos.y, pos.z});
    }
}

void WordMaker::ApplyVerticalGravity() {
    // Cells handled bottom up, each landing on the nearest cell below it (or row 0): as
    // positions are read live, every column ends up stacked from row 0 in its previous
    // bottom-to-top order. Done per column in one pass instead of one search per cell.
    std::vector<Placed>& order = placedScratch_;
    order.clear();
    for (WordCell* c : currentCells) order.push_back({X(c), Y(c), c});
    InsertionSortBy(order, [](const Placed& p) { return p.y; });
    std::vector<std::pair<float, float>>& tops = columnTops_;
    tops.clear();
    for (const Placed& p : order) {
        auto it = std::find_if(tops.begin(), tops.end(), [&p](const auto& t) { return t.first == p.x; });
        if (it == tops.end()) {
            tops.emplace_back(p.x, 0.0f);
            it = tops.end() - 1;
        }
        if (p.y != it->second) {
            Vector3 pos = CellPos(p.cell);
            Move(p.cell, {pos.x, it->second, pos.z});
        }
        it->second += 1;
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

namespace {

// Appends each cell of `sorted` to the line of its key, lines in the order their keys are
// first met. The line lists keep their storage from one rebuild to the next.
template <class P, class Key>
void Group(const std::vector<P>& sorted, Key key, std::vector<WordMaker::CellList>& lines,
           std::vector<float>& keys) {
    keys.clear();
    size_t used = 0;
    for (const P& p : sorted) {
        const float k = key(p);
        size_t i = static_cast<size_t>(std::find(keys.begin(), keys.end(), k) - keys.begin());
        if (i == keys.size()) {
            keys.push_back(k);
            if (used == lines.size()) lines.emplace_back();
            lines[used++].clear();
        }
        lines[i].push_back(p.cell);
    }
    lines.resize(used);
}

}  // namespace

void WordMaker::MakeVerticalAndHorizontalList() {
    std::vector<Placed>& sorted = placedScratch_;
    std::vector<float>& keys = columnXs_;
    auto snapshot = [&] {
        sorted.clear();
        for (WordCell* c : currentCells) sorted.push_back({X(c), Y(c), c});
    };

    // Rows: cells from left to right, grouped by y in the order the y values are met.
    snapshot();
    InsertionSortBy(sorted, [](const Placed& p) { return p.x; });
    Group(
        sorted, [](const Placed& p) { return p.y; }, horizontralColums, keys);

    // Columns: cells from bottom to top, grouped by x in the order the x values are met.
    snapshot();
    InsertionSortBy(sorted, [](const Placed& p) { return p.y; });
    Group(
        sorted, [](const Placed& p) { return p.x; }, verticalColums, keys);
}

}  // namespace harfriz
