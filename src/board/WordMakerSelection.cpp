// Following a drag and judging the word it spells.
//
// The selection is a straight run of cells from the pressed position toward the finger,
// along the row or the column, whichever axis the finger moved further on (a tie counts as
// the column). It is rebuilt from scratch every held frame.
#include <algorithm>
#include <cmath>

#include "board/CurrentWordShower.h"
#include "board/ExtraWordsWindow.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordDB.h"
#include "board/WordMaker.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "progress/BoardText.h"

namespace harfriz {

using engine::Vector3;
using engine::Mathf::Round;

namespace {

// Positions from `from` to `to` inclusive (whole numbers). A pointer that converts to
// nothing sensible (no camera, a degenerate one) selects nothing rather than looping.
long Visits(float from, float to) {
    if (!std::isfinite(from) || !std::isfinite(to)) return 0;
    float n = std::fabs(to - from) + 1;
    return n > 100000 ? 0 : static_cast<long>(n);
}

}  // namespace

void WordMaker::OnSelectStart() {
    endedTouch = false;
    fingerStartPos = PointerWorld();
    selectedWords.clear();
}

void WordMaker::OnSelectDrag() {
    endedTouch = false;
    ShowSelection(RunBetween(fingerStartPos, PointerWorld()));
}

WordMaker::CellList WordMaker::RunBetween(Vector3 from, Vector3 to) const {
    const Vector3 delta = to - from;
    CellList run;
    auto cellsAt = [this, &run](float x, float y) {
        bool any = false;
        for (WordCell* c : currentCells) {
            Vector3 pos = CellPos(c);
            if (pos.x == x && pos.y == y) {
                run.push_back(c);
                any = true;
            }
        }
        return any;
    };

    if (std::fabs(delta.x) > std::fabs(delta.y)) {
        // Row run: an empty position ends it; the finger cannot bridge a gap.
        const float sx = Round(from.x), ex = Round(to.x), row = Round(from.y);
        const float step = ex < sx ? -1.0f : 1.0f;
        const long count = Visits(sx, ex);
        float x = sx;
        for (long i = 0; i < count && cellsAt(x, row); ++i) x += step;
    } else {
        // Column run: empty positions are passed over, so a run started above a column
        // picks the column up from its top cell down to the finger.
        const float sy = Round(from.y), ey = Round(to.y), col = Round(from.x);
        const float step = ey < sy ? -1.0f : 1.0f;
        const long count = Visits(sy, ey);
        float y = sy;
        for (long i = 0; i < count; ++i, y += step) cellsAt(col, y);
    }
    return run;
}

void WordMaker::ShowSelection(CellList run) {
    selectedWords = std::move(run);
    for (WordCell* c : currentCells) c->selected = false;
    std::string word;
    for (WordCell* c : selectedWords) {
        c->selected = true;
        word += c->text();
    }

    const int n = static_cast<int>(selectedWords.size());
    if (n != currentWordLetterCount) {
        if (n > currentWordLetterCount)
            PlayFx(selectLetterSound, 0.2f, 0.5f + 0.1f * static_cast<float>(currentWordLetterCount));
        else
            PlayFx(selectLetterSound, 0.7f, 0.7f);
        currentWordLetterCount = n;
    }
    if (currentWordShower) currentWordShower->SetText(word);
}

void WordMaker::DropSelection() {
    selectedWords.clear();
    for (WordCell* c : currentCells) c->selected = false;
    currentWordLetterCount = 0;
    if (currentWordShower) currentWordShower->SetText("");
}

engine::Routine WordMaker::OnSelectEnd() {
    currentWordLetterCount = 0;
    endedTouch = true;
    if (CheckWord()) {
        if (tutorialHand) tutorialHand->SetActive(false);
        if (isTutorialMode && !showTutHandFlag) {
            if (firstTutorial) {
                firstTutorial->SetActive(true);
                // A player on the keys gets its OK button, as a window opened from the keys would.
                if (auto* events = engine::ui::EventSystem::current())
                    events->FocusWhenReachable(firstTutorial.get());
            }
            showTutHandFlag = true;
        }
    }
    if (currentWordShower) currentWordShower->SetText("");
    selectedWords.clear();
    HighLightPossibleWordPacks(6);
    for (WordCell* c : currentCells) c->selected = false;

    // The rule runs once per completed chunk, and never before a level has been loaded
    // (the first frame of the scene ends an empty "drag" while the board is still empty).
    if (isStart && !chunkCompleted() && foundWords.size() == words.size()) {
        completedChunk_ = CurrentChunkIndex;
        co_await ChunkComplete();
    }
}

bool WordMaker::CheckWord() {
    if (selectedWords.size() < 2) return false;  // single letters are never judged
    std::string W;
    for (WordCell* c : selectedWords) W += c->text();

    if (const std::string* target = Contains(std::string(boardtext::Trim(W)))) {
        PlayFx(currectSound, 0.2f, 1);
        if (std::find(foundWords.begin(), foundWords.end(), *target) == foundWords.end())
            foundWords.push_back(*target);
        for (WordAnswerPack* row : listAnswerPack) {
            if (row->wordFix == W) {
                row->CurrectAnimate(selectedWords);
                break;
            }
        }
        RemoveWordCells(selectedWords);
        return true;
    }

    // Scraps (fewer than three letters, or listed as never to accept) are wrong words.
    if (WordDB::IsExtraWord(W)) {
        ExtraWordsWindow* window = extraWordWindow.get();
        if (window && window->CanAddWord(W)) {
            window->AddExtraWord(W);
            MakeAndAnimateExtraWord(selectedWords);
            return false;
        }
    }
    WrongFeedback();
    return false;
}

void WordMaker::WrongFeedback() {
    PlayFx(wrongSound, 0.2f, 1);
    for (WordCellAnimated* tile : WordCellAnimated::all) {
        WordCell* cell = tile->targetCell.get();
        if (cell && std::find(selectedWords.begin(), selectedWords.end(), cell) != selectedWords.end())
            tile->PlayWrong();
    }
}

const std::string* WordMaker::Contains(const std::string& s) const {
    for (const std::string& w : words)
        if (boardtext::RemoveSpaces(w) == s) return &w;
    return nullptr;
}

}  // namespace harfriz
