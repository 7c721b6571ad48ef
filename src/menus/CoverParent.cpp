/*
 * Resizes a rectangle, at start and after each frame's updates, to the smallest size of a fixed
 * aspect that covers its parent, and centres it there.
 */
#include "menus/CoverParent.h"

#include "engine/ui/RectTransform.h"

namespace harfriz {

engine::Vector2 CoverParent::CoverSize(engine::Vector2 parent, float aspect) {
    if (parent.x <= 0 || parent.y <= 0 || aspect <= 0) return parent;
    // At aspect 0.5625 a 1920x1080 parent is too wide (1080 * 0.5625 = 607.5), so width decides:
    // 1920x3413. A 1080x2400 parent gives 1350x2400.
    if (parent.x > parent.y * aspect) return {parent.x, parent.x / aspect};
    return {parent.y * aspect, parent.y};
}

void CoverParent::Fit() {
    auto* r = sceneObject().GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* parent = r ? r->parentRect() : nullptr;
    if (!parent) return;
    const engine::Rect area = parent->rect();
    const engine::Vector2 want = CoverSize({area.width, area.height}, aspect);
    // Only a change is written, so a window at rest does not relayout every frame.
    if (r->anchorMin() == engine::Vector2{0.5f, 0.5f} && r->anchorMax() == engine::Vector2{0.5f, 0.5f} &&
        r->sizeDelta() == want)
        return;
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetSizeDelta(want);
    r->SetAnchoredPosition({0, 0});
}

}  // namespace harfriz
