/*
 * Measures each row against the list's current rectangle and turns the sizes into top-anchored
 * positions, a cursor running down from the top padding. Measuring and placing take their rows
 * from the same filter, so a skipped child adds neither height nor spacing. The list's own height
 * is fitted last, after the rows are placed.
 */
#include "engine/ui/VerticalLayout.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

std::vector<RectTransform*> Rows(const Transform& t) {
    std::vector<RectTransform*> rows;
    for (Transform* c : t.children())
        if (c->sceneObject().activeSelf())
            if (auto* r = c->sceneObject().GetComponent<RectTransform>()) rows.push_back(r);
    return rows;
}

// Setters re-lay the subtree out, so they are skipped when nothing changes.
void SetAnchorsIfChanged(RectTransform& r, Vector2 mn, Vector2 mx) {
    if (r.anchorMin() != mn || r.anchorMax() != mx) r.SetAnchors(mn, mx);
}
void SetSizeDeltaIfChanged(RectTransform& r, Vector2 s) {
    if (r.sizeDelta() != s) r.SetSizeDelta(s);
}

}  // namespace

float VerticalLayout::preferredHeight() const {
    auto rows = Rows(transform());
    float total = padding.top + padding.bottom;
    if (const RectTransform* self = GetComponent<RectTransform>()) {
        Rect own = self->localRect();
        for (RectTransform* r : rows) total += r->SizeGiven(own).y;
    }
    // Guarded because size() - 1 is unsigned and would wrap to a huge count with no rows; three
    // rows at spacing 5 add 10.
    if (!rows.empty()) total += spacing * static_cast<float>(rows.size() - 1);
    return total;
}

void VerticalLayout::Rebuild() {
    RectTransform* self = GetComponent<RectTransform>();
    if (!self) return;
    self->Sync();
    Rect own = self->localRect();
    float inner = own.width - padding.left - padding.right;
    float cursor = padding.top;
    for (RectTransform* r : Rows(transform())) {
        // Read before the anchors change: the height found here becomes the size delta under top
        // anchors, so a vertically stretched row keeps its height.
        Vector2 size = r->SizeGiven(own);
        Vector2 pv = r->pivot();
        float x;
        if (controlChildWidth) {
            SetAnchorsIfChanged(*r, {0, 1}, {1, 1});
            SetSizeDeltaIfChanged(*r, {-(padding.left + padding.right), size.y});
            // Offset from the pivot's point on the stretched anchors: width 100, padding 10 and
            // 20, pivot 0.5 give -5, so the row spans 10 to 80.
            x = padding.left - pv.x * (padding.left + padding.right);
        } else {
            SetAnchorsIfChanged(*r, {0, 1}, {0, 1});
            SetSizeDeltaIfChanged(*r, size);
            // Negative when the row is wider than the inner width; a centred row then overhangs
            // both sides equally.
            float slack = inner - size.x;
            float left = padding.left + (rowAlignment == RowAlignment::Center  ? slack / 2
                                         : rowAlignment == RowAlignment::Right ? slack
                                                                               : 0);
            x = left + pv.x * size.x;
        }
        // Y points up from the list's top edge: cursor 10, height 40 and pivot 0.5 give -30.
        Vector2 want{x, -cursor - (1 - pv.y) * size.y};
        r->SyncGiven(self, own);
        if (r->transform().localPosition().xy() - r->appliedRef_ != want) r->SetAnchoredPosition(want);
        cursor += size.y + spacing;
    }
    if (fitHeight) {
        float h = preferredHeight();
        // Rows hang from the top edge, so their offsets stay valid when the height changes.
        if (own.height != h) self->SetSizeWithCurrentAnchors(Axis::Vertical, h);
    }
}

}  // namespace engine::ui
