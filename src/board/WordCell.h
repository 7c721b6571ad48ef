// One letter on the board. Cells stand on whole-number positions (z = 0), one unit apart;
// the board controller moves them directly (placement, pushes, gravity) and the letter
// tiles spring after them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/render/TextMesh.h"

namespace harfriz {

class WordCell : public engine::Behaviour {
  public:
    // Set just before the cell's object is destroyed.
    bool IsDestroy = false;
    // Every existing cell in creation order. A cell leaves it when its object is really
    // destroyed (end of frame), so a cell removed earlier in the frame is still listed.
    static inline engine::PerEngine<std::vector<WordCell*>> allCells{"WordCell.allCells"};
    engine::Ref<engine::TextMesh> textMesh;
    // The stored word (after the ye substitution, before any reversal) + the letter's index.
    std::string code;
    bool selected = false;
    bool helped = false;

    void SetText(const std::string& text);
    // The letter, as its text shows it.
    const std::string& text() const;

    // (smallest x, largest x) over every registered cell, each extreme on its own;
    // (+max float, -max float) for an empty registry.
    static engine::Vector2 GetBound();
    // The largest y over the registered cells not flagged IsDestroy (the top row of the
    // tallest column once the board is compacted); -max float when there are none. Cells
    // removed earlier in the frame are left out, so a new board is measured at once.
    static float GetTop();

    void OnCreate() override;
    void OnDestroy() override;

  private:
    static const std::string kNoText;
};

// A cell's world position. Cells stand at the scene root, where that is their local
// position; this is the board's hot path, so it avoids the general transform walk.
inline engine::Vector3 CellPos(const WordCell* c) {
    const engine::Transform& t = c->sceneObject().transform();
    return t.parent() ? t.position() : t.localPosition();
}

}  // namespace harfriz
