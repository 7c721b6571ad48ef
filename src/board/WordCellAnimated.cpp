/*
 * Moves a letter tile after its cell. Update binds the tile to a cell, runs down the start delay
 * and turns changes of the cell's flags into clips. FixedUpdate does the moving and scaling, but
 * not before Update has set animating. Both work through targetCell, which empties when the cell
 * is destroyed, so the next Update searches again by code.
 */
#include "board/WordCellAnimated.h"

#include <algorithm>

#include "board/WordCell.h"
#include "engine/core/Time.h"
#include "presentation/Access.h"
#include "presentation/Util.h"

namespace harfriz {

using engine::Vector3;

void WordCellAnimated::OnCreate() {
    all->push_back(this);
}

void WordCellAnimated::OnDestroy() {
    std::erase(*all, this);
}

void WordCellAnimated::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (!anim) anim = GetComponent<engine::Animation>();
}

void WordCellAnimated::SetText(const std::string& text) {
    if (textMesh) textMesh->text = text;
    if (shadow) shadow->text = text;
}

void WordCellAnimated::FindTargetCell() {
    for (WordCell* c : WordCell::allCells) {
        // A cell of a board replaced in this frame is still registered until the frame ends.
        if (c->IsDestroy || c->code != targetCode) continue;
        targetCell = c;
        if (!animating) transform().SetPosition(c->transform().position() + Vector3{0, kDropHeight, 0});
        return;
    }
}

void WordCellAnimated::Play(const char* clip) {
    if (engine::Animation* a = anim.get()) a->Play(clip);
}

// The selection has to be dropped before the next Update, which would otherwise find a selected
// cell against the cleared flag and play the select clip.
void WordCellAnimated::PlayWrong() {
    // Cleared first, so the selection being dropped right after plays no unselect clip
    // over the shake.
    lastSeletedMode = false;
    Play(Access::ReducedMotion() ? kWrongStillClip : "WordCellWrong");
}

void WordCellAnimated::Update() {
    if (!targetCell) FindTargetCell();
    if (!animating) {
        // The delay runs whether or not a cell has been found.
        ttt += engine::Time::Delta();
        if (ttt >= startTime) animating = true;
    }
    WordCell* cell = targetCell.get();
    if (!cell) return;
    if (cell->helped != lastHelpedMode) {
        if (cell->helped) {
            Play("WordCellHint");
        } else {
            if (bg) bg->color = engine::Color::White();
            if (bgBack) bgBack->color = engine::Color::White();
        }
    }
    lastHelpedMode = cell->helped;
    if (cell->selected != lastSeletedMode) Play(cell->selected ? "WordCellSeleced" : "WordCellUnSeleced");
    lastSeletedMode = cell->selected;
}

void WordCellAnimated::FixedUpdate() {
    if (!animating) return;
    const float dt = engine::Time::FixedDelta();
    Vector3 targetScale{0, 0, 0};
    if (WordCell* cell = targetCell.get()) {
        const Vector3 goal = cell->transform().position();
        Vector3 pos =
            Util::SpringPosition(transform().position(), goal, velocityTemp, targetDamp, targetSpeed);
        if (pos.y < goal.y) {
            // Bounce off the resting place instead of sinking below it.
            pos.y = goal.y;
            // Just the vertical speed is mirrored: at 1.9 under a goal of 2 with speed -6, the
            // tile is put at 2 and leaves at +6.
            velocityTemp.y = -velocityTemp.y;
        }
        transform().SetPosition(pos);
        targetScale = {1, 1, 1};
    }
    // With a step of 0.02 the factor is 0.3, so a step closes 30% of the gap, toward full size
    // with a cell and toward zero without one.
    transform().SetLocalScale(Vector3::Lerp(transform().localScale(), targetScale, dt * 15));
}

}  // namespace harfriz
