// The answer list: a row of slots per target word, laid out in centred lines under the
// answer root, and the marks on the words that can be spelled on the board right now.
#include <algorithm>

#include "board/TraceableWord.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordMaker.h"
#include "engine/runtime/Engine.h"
#include "progress/BoardText.h"

namespace harfriz {

namespace {

// Lines run downwards from the root; each is centred with the 0.1 gap after every row
// counted in its width.
void PlaceLine(const std::vector<WordAnswerPack*>& line, int r, float t) {
    const float y = -0.6f * static_cast<float>(r);
    float c = -t / 2;
    for (WordAnswerPack* row : line) {
        float x = c + row->fullLength / 2;
        row->transform().SetLocalPosition({x, y, 0});
        c = x + row->fullLength / 2 + 0.1f;
    }
}

}  // namespace

void WordMaker::MakeAnswersPack() {
    for (WordAnswerPack* row : wordAnswerPacks) engine::Destroy(&row->sceneObject());
    wordAnswerPacks.clear();
    listAnswerPack.clear();

    std::vector<WordAnswerPack*> line;
    float t = 0;
    int r = 0;
    engine::Transform* root = answersPackRoot ? &answersPackRoot->transform() : nullptr;
    for (const std::string& w : words) {
        engine::SceneObject* o = wordAnswerPackPrefab ? wordAnswerPackPrefab->Instantiate(root) : nullptr;
        WordAnswerPack* row = o ? o->GetComponent<WordAnswerPack>() : nullptr;
        if (!row) {
            if (o) engine::Destroy(o);
            throw std::runtime_error(
                "WordMaker: the answer row template is missing or has no WordAnswerPack");
        }
        row->Init(w);
        wordAnswerPacks.push_back(row);
        if (t + row->fullLength <= AnswersLineLength) {
            line.push_back(row);
            t += row->fullLength + 0.1f;
        } else {
            // A row is never split; a row wider than a line gets a line of its own.
            PlaceLine(line, r, t);
            line.assign(1, row);
            ++r;
            t = row->fullLength + 0.1f;
        }
        listAnswerPack.push_back(row);
    }
    if (!line.empty()) PlaceLine(line, r, t);
}

void WordMaker::HighLightPossibleWordPacks(int d) {
    // Each round either marks a word or lays the board out again, at most d times.
    for (; d >= 1; --d) {
        for (WordAnswerPack* row : listAnswerPack)
            if (!row->found) row->SetCanFound(false, "");
        MakeVerticalAndHorizontalList();

        bool any = false;
        // Columns before rows, each in list order: a word possible in several lines ends
        // with the place and cells of the last one.
        auto scan = [&](const std::vector<CellList>& lines, const char* kind) {
            for (size_t n = 0; n < lines.size(); ++n) {
                lineScratch_ = lines[n];
                for (WordAnswerPack* row : listAnswerPack) {
                    if (row->found) continue;
                    if (Contains(lineScratch_, row)) {
                        row->SetCanFound(true, kind + std::to_string(n));
                        any = true;
                    }
                }
            }
        };
        scan(verticalColums, "Vertical ");
        scan(horizontralColums, "Horizontal ");

        if (any || currentCells.empty()) return;
        ReArangeRemainWordsFree();
    }
}

bool WordMaker::Contains(CellList& allCells, WordAnswerPack* pack) {
    const std::vector<std::string>& fix = pack->fixLetters();
    const size_t n = fix.size(), m = allCells.size();
    auto pass = [&]() {
        if (m < n) return false;
        for (size_t i = 0; i + n <= m; ++i) {
            bool match = true;
            for (size_t k = 0; k < n && match; ++k) match = allCells[i + k]->text() == fix[k];
            if (!match) continue;
            // A line holds every cell of its row or column, also across an empty column
            // (two high columns around a low one): letters matched across such a gap cannot
            // be traced, so they do not make the word possible, and a board left with only
            // such words is laid out again like any board with nothing to read.
            CellList run(allCells.begin() + static_cast<long>(i),
                         allCells.begin() + static_cast<long>(i + n));
            if (!IsStraightRun(run)) continue;
            pack->SetCurrectWords(run);
            return true;
        }
        return false;
    };
    if (pass()) return true;
    // The reversal stays on the caller's list: the next row tested on this line starts
    // from its other end.
    std::reverse(allCells.begin(), allCells.end());
    return pass();
}

void WordMaker::ReArangeRemainWordsFree() {
    ClearBoard();
    std::vector<std::string> remain;
    for (const std::string& w : words)
        if (std::find(foundWords.begin(), foundWords.end(), w) == foundWords.end()) remain.push_back(w);
    std::stable_sort(remain.begin(), remain.end(), [](const std::string& a, const std::string& b) {
        return static_cast<float>(boardtext::Length16(a)) * 0.4f <
               static_cast<float>(boardtext::Length16(b)) * 0.4f;
    });
    SetCells(remain);
}

}  // namespace harfriz
