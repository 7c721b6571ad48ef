// Vertical lists and scroll rects: rows in sibling order, content clamped at its ends.
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VerticalLayout.h"

using namespace uitest;

namespace {

float Top(RectTransform* r) {
    Rect w = r->GetWorldRect();
    return w.y + w.height;
}

}  // namespace

TEST(VerticalLayout, StacksRowsTopDownInSiblingOrder) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* list = MakeRect("list", &canvas->transform(), {}, {500, 1000});  // top at 1460
    auto* layout = list->sceneObject().AddComponent<VerticalLayout>();
    layout->padding = {10, 20, 30, 0};
    layout->spacing = 5;
    RectTransform* a = MakeRect("a", &list->transform(), {}, {100, 100});
    RectTransform* b = MakeRect("b", &list->transform(), {}, {100, 50});
    RectTransform* c = MakeRect("c", &list->transform(), {}, {100, 70});
    h.Step();

    EXPECT_NEAR(Top(a), 1460 - 30, 1e-3f);
    EXPECT_NEAR(Top(b), 1460 - 30 - 100 - 5, 1e-3f);
    EXPECT_NEAR(Top(c), 1460 - 30 - 155 - 5, 1e-3f);
    // Rows span the list's width inside the padding.
    ExpectRect(a->GetWorldRect(), {290 + 10, 1330, 470, 100});

    // Moving a row in the sibling order moves it in the list; an inactive row takes no room.
    c->transform().SetSiblingIndex(0);
    b->sceneObject().SetActive(false);
    h.Step();
    EXPECT_NEAR(Top(c), 1430, 1e-3f);
    EXPECT_NEAR(Top(a), 1430 - 70 - 5, 1e-3f);

    // Kept widths, centred, and the list sized to its rows.
    b->sceneObject().SetActive(true);
    layout->controlChildWidth = false;
    layout->rowAlignment = RowAlignment::Center;
    layout->fitHeight = true;
    layout->Rebuild();
    a->SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    layout->Rebuild();
    EXPECT_NEAR(list->size().y, 30 + 70 + 100 + 50 + 2 * 5, 1e-3f);
    EXPECT_NEAR(a->GetWorldRect().x, 290 + 10 + (470 - 100) / 2.0f, 1e-3f);
    EXPECT_EQ(layout->preferredHeight(), list->size().y);
}

namespace {

// A 400 x 600 viewport (screen y 660..1260) with a list of 10 rows of 100: content 1000 tall.
struct ScrollScene {
    Canvas* canvas = MakeCanvas();
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<RectTransform*> rows;
    int rowClicks = 0;
    ScrollScene() {
        Image* view = MakeImage("scroll", &canvas->transform(), {}, {400, 600});
        view->sceneObject().AddComponent<RectMask>();
        scroll = view->sceneObject().AddComponent<ScrollRect>();
        content = &RequireRect(*CreateUiObject("content", &view->transform()));
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto* list = content->sceneObject().AddComponent<VerticalLayout>();
        list->fitHeight = true;
        for (int i = 0; i < 10; ++i) {
            Image* row = MakeImage("row" + std::to_string(i), &content->transform(), {}, {0, 100});
            row->sceneObject().AddComponent<Button>()->onClick.AddListener([this] { ++rowClicks; });
            rows.push_back(&row->rectTransform());
        }
        scroll->content = content;
    }
    float ContentTop() { return Top(content); }
};

}  // namespace

TEST(ScrollRect, DragMovesContentAndIsClampedAtBothEnds) {
    Harness h;
    ScrollScene s;
    h.Step();
    EXPECT_NEAR(s.ContentTop(), 1260, 1e-3f);
    EXPECT_NEAR(s.content->size().y, 1000, 1e-3f);

    // Dragging down at the top end: clamped, nothing moves.
    h.Drag({540, 900}, {540, 700});
    h.RunFor(1);
    EXPECT_NEAR(s.ContentTop(), 1260, 1e-3f);

    // Dragging up by 150: the first move of 30 starts the drag, the next 120 scroll.
    h.PointerDown({540, 800});
    for (int i = 1; i <= 5; ++i) h.PointerMove({540, 800.0f + 30 * i});
    EXPECT_NEAR(s.ContentTop(), 1260 + 120, 1e-3f);
    h.RunFor(1);  // held still: the content stays and its speed fades
    h.PointerUp({540, 950});
    h.RunFor(1);
    EXPECT_NEAR(s.ContentTop(), 1380, 0.5f);
    EXPECT_NEAR(s.scroll->normalizedPosition().y, 1 - 120.0f / 400, 1e-2f);

    // A long fling up stops at the bottom end: the last row's bottom on the viewport's bottom.
    h.Drag({540, 700}, {540, 1250}, 3);
    h.RunFor(2);
    EXPECT_NEAR(s.ContentTop(), 1260 + 400, 1e-3f);
    EXPECT_NEAR(s.rows.back()->GetWorldRect().y, 660, 1e-3f);
    EXPECT_EQ(s.scroll->velocity(), (Vector2{0, 0}));
    EXPECT_NEAR(s.scroll->normalizedPosition().y, 0, 1e-4f);

    // And a fling back down stops at the top end.
    h.Drag({540, 1200}, {540, 700}, 3);
    h.RunFor(2);
    EXPECT_NEAR(s.ContentTop(), 1260, 1e-3f);

    // No row was clicked by any of the drags, but a tap on a row clicks it.
    EXPECT_EQ(s.rowClicks, 0);
    h.Click({540, 1200});
    EXPECT_EQ(s.rowClicks, 1);
}

TEST(ScrollRect, FlingGlidesAndSlowsDown) {
    Harness h;
    ScrollScene s;
    h.Step();
    h.Drag({540, 700}, {540, 800}, 5);
    float released = s.ContentTop();
    h.Step();
    float v1 = s.scroll->velocity().y;
    EXPECT_GT(v1, 0);
    h.RunFor(0.5f);
    EXPECT_GT(s.ContentTop(), released);
    EXPECT_LT(s.scroll->velocity().y, v1);
    EXPECT_LE(s.ContentTop(), 1660 + 1e-3f);
}

TEST(ScrollRect, ElasticContentSpringsBackAfterOverscroll) {
    Harness h;
    ScrollScene s;
    s.scroll->movementType = MovementType::Elastic;
    h.Step();
    h.PointerDown({540, 900});
    h.PointerMove({540, 700});
    h.PointerMove({540, 600});
    float pulled = s.ContentTop();
    EXPECT_LT(pulled, 1260);        // follows the finger past the end...
    EXPECT_GT(pulled, 1260 - 290);  // ...but less than the finger moved
    h.PointerUp({540, 600});
    h.RunFor(1);
    EXPECT_NEAR(s.ContentTop(), 1260, 0.5f);
}

TEST(ScrollRect, RowsOutsideTheViewportAreClippedAndNotHit) {
    Harness h;
    ScrollScene s;
    h.Step();
    // Row 7 lies below the viewport (its top at 1260 - 700 = 560).
    int before = s.rowClicks;
    h.Click({540, 520});
    EXPECT_EQ(s.rowClicks, before);
    UiDrawList list = BuildUiDrawList(h.world());
    int clippedRows = 0;
    for (const auto& item : list.items)
        if (item.graphic->name().rfind("row", 0) == 0) {
            EXPECT_TRUE(item.clipped);
            ExpectRect(item.clip, {340, 660, 400, 600});
            ++clippedRows;
        }
    EXPECT_EQ(clippedRows, 10);
}
