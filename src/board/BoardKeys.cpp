/*
 * Turns key and controller presses into the same board calls a drag leads to. Step reads one frame
 * of input: it first makes sure the cursor stands on a live letter, then moves it or grows the
 * run, then tries or drops the run. The run is anchored at cursor_ and reaches to end_, while the
 * letters it covers live in the maker's selectedWords, so running_ has to agree with that
 * selection. LateUpdate only places the ring.
 */
#include "board/BoardKeys.h"

#include <algorithm>
#include <cmath>

#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordMaker.h"
#include "engine/ui/EventSystem.h"

namespace harfriz {

using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::Vector3;

namespace {

bool Pressed(Key k, PadButton b) {
    return Input::GetKeyDown(k) || Input::GetPadButtonDown(b);
}

// Distance in steps along the board: from (2,1) to (5,1) it is 3. Grow uses it for points on one
// row or column.
float Distance(Vector3 a, Vector3 b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

}  // namespace

// Answers with a single direction, so there are no diagonal steps; if several keys go down in one
// frame, the earlier test wins.
Vector3 BoardKeys::Direction() {
    if (Pressed(Key::Left, PadButton::DpadLeft)) return {-1, 0, 0};
    if (Pressed(Key::Right, PadButton::DpadRight)) return {1, 0, 0};
    if (Pressed(Key::Up, PadButton::DpadUp)) return {0, 1, 0};
    if (Pressed(Key::Down, PadButton::DpadDown)) return {0, -1, 0};
    return {};
}

void BoardKeys::Place(WordCell* cell) {
    Cancel();
    cursor_ = cell;
    moved_ = true;
}

// Clears moved_ as well, which hands the cursor back to the automatic placing in Step.
void BoardKeys::Seat() {
    cursor_.reset();
    moved_ = false;
    WordMaker* m = maker.get();
    if (!m) return;
    for (WordAnswerPack* row : m->listAnswerPack) {
        if (!row->canFound || row->found || row->currectWords.empty()) continue;
        WordCell* first = row->currectWords.front().get();
        if (first && !first->IsDestroy) {
            cursor_ = first;
            return;
        }
    }
    for (WordCell* c : m->currentCells)
        if (!c->IsDestroy) {
            cursor_ = c;
            return;
        }
}

void BoardKeys::Step() {
    WordMaker* m = maker.get();
    if (!m || !m->isStart || m->end) return;
    if (Input::GetMouseButtonDown(0)) {
        running_ = false;  // the pointer takes the selection over
        return;
    }
    // While a button has the keyboard's focus the keys are the buttons' (Tab back to the board).
    if (auto* events = engine::ui::EventSystem::current(); events && events->focusedObject()) return;
    WordCell* c = cursor_.get();
    const auto& cells = m->currentCells;
    // A cell can be marked destroyed or have left currentCells while the cursor still refers to
    // it. A run anchored there is dropped before a new letter is chosen.
    if (!c || c->IsDestroy || std::find(cells.begin(), cells.end(), c) == cells.end()) {
        if (running_) m->DropSelection();
        running_ = false;
        Seat();
    } else if (!moved_ && !running_) {
        Seat();  // until the player moves it, the cursor keeps to the first readable word
    }
    if (!cursor_) return;

    if (Vector3 dir = Direction(); dir.x != 0 || dir.y != 0) {
        if (running_ || Input::GetKey(Key::Shift))
            Grow(dir);
        else
            MoveCursor(dir);
    }
    if (Input::GetKeyDown(Key::Return) && running_) Try();
    // Space depends on the run: none starts one of a single letter, two or more letters are tried,
    // and a single letter is dropped again.
    if (Pressed(Key::Space, PadButton::A)) {
        if (!running_)
            Grow({});
        else if (m->selectedWords.size() > 1)
            Try();
        else
            Cancel();
    }
}

// Takes the letter exactly one step away if there is one. From (3,4) going right onto a column
// filled up to y = 2, it lands on (4,2). With no letter that way, the cursor stays.
void BoardKeys::MoveCursor(Vector3 dir) {
    WordMaker* m = maker.get();
    const Vector3 at = CellPos(cursor_.get());
    const Vector3 to = at + dir;
    WordCell* best = nullptr;
    for (WordCell* c : m->currentCells) {
        if (c->IsDestroy) continue;
        const Vector3 p = CellPos(c);
        if (p.x == to.x && p.y == to.y) {
            best = c;
            break;
        }
        // Sideways onto a lower column: its top letter.
        if (dir.x != 0 && p.x == to.x && p.y < at.y && (!best || p.y > CellPos(best).y)) best = c;
    }
    if (best) {
        cursor_ = best;
        moved_ = true;
    }
}

void BoardKeys::Grow(Vector3 dir) {
    WordMaker* m = maker.get();
    const Vector3 anchor = CellPos(cursor_.get());
    if (!running_) {
        running_ = true;
        end_ = anchor;
        m->fingerStartPos = anchor;
        m->ShowSelection(m->RunBetween(anchor, anchor));
        if (dir.x == 0 && dir.y == 0) return;
    }
    // With the anchor at (2,0) and the end at (4,0), Up gives (4,1), which shares neither row nor
    // column with the anchor, so the run restarts toward (2,1).
    Vector3 to = end_ + dir;
    const bool turns = to.x != anchor.x && to.y != anchor.y;
    if (turns) to = anchor + dir;  // swinging over to the other axis, as a finger would
    WordMaker::CellList run = m->RunBetween(anchor, to);
    // A step back toward the anchor is accepted as shorter; a step outward must add a letter.
    // Otherwise end_ stays put, so repeated presses at the board's edge do not push it further
    // out.
    const bool shorter = !turns && Distance(to, anchor) < Distance(end_, anchor);
    const bool longer = turns ? run.size() > 1 : run.size() > m->selectedWords.size();
    if (!shorter && !longer) return;  // nothing more to take that way
    end_ = to;
    m->ShowSelection(std::move(run));
}

bool BoardKeys::Cancel() {
    if (!running_) return false;
    running_ = false;
    if (WordMaker* m = maker.get()) m->DropSelection();
    return true;
}

// Leaves the selection in place, unlike Cancel, because OnSelectEnd still has to work on it.
void BoardKeys::Try() {
    running_ = false;
    WordMaker* m = maker.get();
    m->StartRoutine(m->OnSelectEnd());
}

void BoardKeys::LateUpdate() {
    engine::SceneObject* ring = mark.get();
    if (!ring) return;
    WordMaker* m = maker.get();
    WordCell* c = cursor_.get();
    // The ring is hidden while the pointer was the last input used, and before the start and after
    // the end of a level.
    const bool show = m && c && !c->IsDestroy && m->isStart && !m->end &&
                      Input::lastSource() != engine::InputSource::Pointer;
    if (ring->activeSelf() != show) ring->SetActive(show);
    if (!show) return;
    // Over the letter's tile as it moves, else over the cell itself.
    Vector3 at = c->transform().position();
    for (WordCellAnimated* tile : WordCellAnimated::all)
        if (tile->targetCell.get() == c) {
            at = tile->transform().position();
            break;
        }
    ring->transform().SetPosition(at);
}

}  // namespace harfriz
