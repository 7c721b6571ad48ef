#include "board/TraceableWord.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"

namespace harfriz {

bool IsStraightRun(const std::vector<WordCell*>& cells) {
    if (cells.empty()) return false;
    for (const WordCell* c : cells)
        if (!c || c->IsDestroy) return false;
    if (cells.size() == 1) return true;
    const engine::Vector3 first = cells[0]->transform().position();
    const engine::Vector3 step = cells[1]->transform().position() - first;
    // One unit along x or along y, nothing else.
    if (std::fabs(step.x) + std::fabs(step.y) != 1 || step.z != 0) return false;
    for (size_t i = 1; i < cells.size(); ++i)
        if (cells[i]->transform().position() - cells[i - 1]->transform().position() != step) return false;
    return true;
}

namespace {

// The word's letters on consecutive board positions in one of the four directions, first
// letter first; empty when the board holds no such run.
std::vector<WordCell*> FindStraightRun(const WordMaker& maker, const std::vector<std::string>& letters) {
    std::map<std::pair<float, float>, WordCell*> at;
    for (WordCell* c : maker.currentCells)
        if (c && !c->IsDestroy) at[{c->transform().position().x, c->transform().position().y}] = c;
    const std::pair<float, float> steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<WordCell*> run;
    for (const auto& [pos, first] : at) {
        for (auto [dx, dy] : steps) {
            run.clear();
            for (size_t k = 0; k < letters.size(); ++k) {
                const float fk = static_cast<float>(k);
                auto it = at.find({pos.first + dx * fk, pos.second + dy * fk});
                if (it == at.end() || it->second->text() != letters[k]) break;
                run.push_back(it->second);
            }
            if (!letters.empty() && run.size() == letters.size()) return run;
        }
    }
    return {};
}

}  // namespace

std::vector<WordCell*> FirstTraceableWordCells(const WordMaker& maker) {
    std::vector<WordCell*> cells;
    for (const WordAnswerPack* row : maker.listAnswerPack) {
        if (!row || row->found || !row->canFound || row->currectWords.empty()) continue;
        cells.clear();
        for (const auto& ref : row->currectWords) cells.push_back(ref.get());
        if (IsStraightRun(cells)) return cells;
        // The marked cells lie across a gap; the word may still stand whole elsewhere.
        cells = FindStraightRun(maker, row->fixLetters());
        if (!cells.empty()) return cells;
    }
    return {};
}

}  // namespace harfriz
