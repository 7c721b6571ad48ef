/*
 * Cells enter a shared registry on creation and leave it on destruction, and the two static
 * measurements scan that registry afresh on each call.
 */
#include "board/WordCell.h"

#include <algorithm>

namespace harfriz {

// text() returns a reference, so a cell without a text mesh needs a string that outlives the call.
const std::string WordCell::kNoText;

void WordCell::OnCreate() {
    allCells->push_back(this);
    // A template names its text in the factory; a bare cell finds the one on its object.
    if (!textMesh) textMesh = sceneObject().GetComponentInChildren<engine::TextMesh>(true);
}

void WordCell::OnDestroy() {
    std::erase(*allCells, this);
}

void WordCell::SetText(const std::string& t) {
    if (engine::TextMesh* m = textMesh.get()) m->text = t;
}

const std::string& WordCell::text() const {
    engine::TextMesh* m = textMesh.get();
    return m ? m->text : kNoText;
}

engine::Vector2 WordCell::GetBound() {
    engine::Vector2 b{engine::kFloatMax, -engine::kFloatMax};
    // Cells flagged IsDestroy still count here, unlike in GetTop; with x at 0, 1 and 4 the result
    // is (0, 4).
    for (const WordCell* c : allCells) {
        float x = c->transform().position().x;
        if (x < b.x) b.x = x;
        if (x > b.y) b.y = x;
    }
    return b;
}

float WordCell::GetTop() {
    float top = -engine::kFloatMax;
    for (const WordCell* c : allCells)
        if (!c->IsDestroy) top = std::max(top, c->transform().position().y);
    return top;
}

}  // namespace harfriz
