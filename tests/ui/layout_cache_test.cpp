// Canvases lay their trees out again only when something that feeds the layout changed. Each
// case changes the tree one way after it has settled, steps a frame, and checks that a full
// layout made from scratch then moves nothing: what the frame left is what a layout made every
// frame would have left.
#include <functional>
#include <map>

#include "UiFixture.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/VerticalLayout.h"

using namespace uitest;

namespace {

// A panel stretched over the canvas with margins, a list in it, rows in the list (each with a
// badge anchored to its right edge), a list that starts inactive and a corner box.
struct Tree {
    // Members are initialised in the order they are declared, and `panel` is built under `canvas`,
    // so `canvas` has to stay first.
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("panel", &canvas->transform(), {}, {});
    RectTransform* list = nullptr;
    VerticalLayout* layout = nullptr;
    std::vector<RectTransform*> rows;
    RectTransform* hidden = nullptr;
    RectTransform* corner = nullptr;

    Tree() {
        panel->Stretch(40, 60, 40, 80);
        list = MakeRect("list", &panel->transform(), {0, 100}, {600, 900});
        layout = list->sceneObject().AddComponent<VerticalLayout>();
        layout->padding = {10, 10, 20, 0};
        layout->spacing = 8;
        // The rows are 60, 70, 80 and 90 tall. As no two are alike, a changed order or a missing
        // row shows in the positions of the rows after it.
        for (int i = 0; i < 4; ++i) rows.push_back(Row(list, i));
        hidden = MakeRect("hidden", &panel->transform(), {0, -500}, {500, 400});
        hidden->sceneObject().AddComponent<VerticalLayout>()->spacing = 4;
        for (int i = 0; i < 3; ++i) Row(hidden, 10 + i);
        // Switched off only once its rows exist, so the case that switches it on starts with a
        // list whose rows are already there.
        hidden->sceneObject().SetActive(false);
        corner = MakeRect("corner", &panel->transform(), {}, {120, 60});
        // Anchors and pivot at {1, 1} pin the box's top right corner to the panel's, so it has to
        // move whenever the panel's size does.
        corner->SetAnchors({1, 1}, {1, 1});
        corner->SetPivot({1, 1});
    }

    // Static, so that a case can add a row to a tree already built. The index sets both name and
    // height: Row(t.list, 7) makes "row7", 130 tall.
    static RectTransform* Row(RectTransform* parent, int i) {
        RectTransform* row =
            MakeRect("row" + std::to_string(i), &parent->transform(), {}, {100, 60.0f + 10 * i});
        RectTransform* badge = MakeRect("badge", &row->transform(), {-5, 0}, {30, 30});
        // Hung on the middle of the row's right edge, 5 units inwards. A row that changes width
        // without its children being laid out again leaves the badge in the wrong place.
        badge->SetAnchors({1, 0.5f}, {1, 0.5f});
        badge->SetPivot({1, 0.5f});
        return row;
    }
};

// Every UI object's local position, scale and size, by path.
std::map<std::string, std::vector<float>> Snapshot(Transform& root) {
    std::map<std::string, std::vector<float>> out;
    // A std::function rather than a plain lambda, because the walk calls itself by name.
    std::function<void(Transform&, const std::string&)> walk = [&](Transform& t, const std::string& path) {
        // An object without a RectTransform gets no entry, but its children are still walked.
        if (auto* r = t.sceneObject().GetComponent<RectTransform>()) {
            Vector3 p = t.localPosition(), s = t.localScale();
            Vector2 size = r->size();
            out[path] = {p.x, p.y, p.z, s.x, s.y, size.x, size.y};
        }
        // The child's index goes into the path, as in "Canvas/0panel/0list/2row2". It keeps
        // siblings of one name apart, and a reordered child turns up under another key even if its
        // numbers stay the same.
        int i = 0;
        for (Transform* c : t.children())
            walk(*c, path + "/" + std::to_string(i++) + c->sceneObject().name());
    };
    walk(root, root.sceneObject().name());
    return out;
}

// The layout made from scratch: every anchor applied, every list collected and rebuilt.
void FullLayout(Canvas& canvas) {
    // Anchors go first: they give each list the rectangle in which its rows are then placed.
    canvas.rectTransform().ApplyLayout();
    RebuildLayouts(canvas.sceneObject());
}

struct Case {
    // Shown by SCOPED_TRACE when a check in the case fails.
    const char* name;
    // Gets the harness as well as the tree, since some changes resize the screen, destroy an
    // object or step frames between their parts.
    std::function<void(Harness&, Tree&)> change;
    bool moves = true;  // false: the layout puts back what the change did
};

}  // namespace

TEST(LayoutCache, EveryKindOfChangeIsLaidOutAsAFullLayoutWould) {
    const Case cases[] = {
        {"anchor min",
         [](Harness&, Tree& t) {
             t.list->SetAnchorMin({0.2f, 0.1f});
         }},
        {"anchor max",
         [](Harness&, Tree& t) {
             t.list->SetAnchorMax({0.9f, 0.8f});
         }},
        {"anchors",
         [](Harness&, Tree& t) {
             t.list->SetAnchors({0, 0}, {1, 1});
         }},
        {"pivot",
         [](Harness&, Tree& t) {
             t.panel->SetPivot({0, 1});
         }},
        {"size delta",
         [](Harness&, Tree& t) {
             t.rows[1]->SetSizeDelta({-20, 140});
         }},
        {"offset min",
         [](Harness&, Tree& t) {
             t.panel->SetOffsetMin({100, 200});
         }},
        {"offset max",
         [](Harness&, Tree& t) {
             t.panel->SetOffsetMax({-10, -300});
         }},
        {"size along an axis",
         [](Harness&, Tree& t) { t.list->SetSizeWithCurrentAnchors(Axis::Horizontal, 420); }},
        {"stretch", [](Harness&, Tree& t) { t.list->Stretch(5, 6, 7, 8); }},
        {"window resized", [](Harness& h, Tree&) { h.backend().SetScreenSize(1920, 1080); }},
        {"reference resolution",
         [](Harness&, Tree& t) {
             t.canvas->SetReferenceResolution({720, 1280});
         }},
        {"match width or height",
         [](Harness& h, Tree& t) {
             // Resized and stepped first, so that the setting is the only change left for the
             // frames that follow. On the default 1080 x 1920 screen width and height ask for the
             // same scale, and the setting would make no difference.
             h.backend().SetScreenSize(1920, 1080);
             h.Step();
             t.canvas->SetMatchWidthOrHeight(1);
         }},
        {"max aspect",
         [](Harness& h, Tree& t) {
             // The default screen's aspect, 1080 / 1920 = 0.56, is already below 0.75. At 1920 x
             // 1080 it is 1.78, so the limit has something to do.
             h.backend().SetScreenSize(1920, 1080);
             h.Step();
             t.canvas->SetMaxAspect(0.75f);
         }},
        {"top inset", [](Harness&, Tree& t) { t.canvas->SetTopInset(150); }},
        {"width fits narrow screens",
         [](Harness& h, Tree& t) {
             // 900 / 2400 = 0.375 is narrower than the default 0.56, which makes this a narrow
             // screen before the option is switched on.
             h.backend().SetScreenSize(900, 2400);
             h.Step();
             t.canvas->SetWidthFitsNarrowScreens(true);
         }},
        {"moved to another parent",
         [](Harness&, Tree& t) { t.rows[2]->transform().SetParent(&t.corner->transform()); }},
        {"moved among its siblings", [](Harness&, Tree& t) { t.rows[3]->transform().SetSiblingIndex(0); }},
        {"a row switched off", [](Harness&, Tree& t) { t.rows[0]->sceneObject().SetActive(false); }},
        {"an inactive list switched on", [](Harness&, Tree& t) { t.hidden->sceneObject().SetActive(true); }},
        {"a list disabled, its rows moved, enabled",
         [](Harness& h, Tree& t) {
             t.layout->SetEnabled(false);
             // This frame runs with the list off, so the positions set next stay until it is
             // enabled again. Enabling alone must then bring the rows back to where they started,
             // hence `moves` is false.
             h.Step();
             for (RectTransform* r : t.rows) r->SetAnchoredPosition({33, 44});
             h.Step();
             t.layout->SetEnabled(true);
         },
         false},
        {"a list added to an object with rows",
         [](Harness&, Tree& t) { t.panel->sceneObject().AddComponent<VerticalLayout>()->spacing = 3; }},
        {"a row added", [](Harness&, Tree& t) { Tree::Row(t.list, 7); }},
        {"a row destroyed", [](Harness& h, Tree& t) { h.world().Destroy(&t.rows[1]->sceneObject()); }},
        {"a row moved by hand",
         [](Harness&, Tree& t) {
             // The row's position belongs to the enabled list above it, so a value set by hand has
             // to be noticed and overwritten, although no size or anchor changed.
             t.rows[2]->SetAnchoredPosition({250, -40});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness and tree for each case, so no case starts from what another left. The
        // harness comes first because Tree's constructor already creates scene objects.
        Harness h;
        Tree t;
        h.Steps(3);
        const auto before = Snapshot(t.canvas->transform());
        c.change(h, t);
        h.Step();
        // The snapshot is taken after the second frame, so a change that needs two frames to
        // settle is still accepted.
        h.Step();
        const auto laidOut = Snapshot(t.canvas->transform());
        if (c.moves) {
            EXPECT_NE(laidOut, before) << "the change moved nothing, so the case shows nothing";
        } else {
            EXPECT_EQ(laidOut, before);
        }
        // A rectangle the frames failed to update is corrected here, and the comparison below then
        // fails. The floats are compared exactly, so the full layout must arrive at the very same
        // numbers.
        FullLayout(*t.canvas);
        EXPECT_EQ(Snapshot(t.canvas->transform()), laidOut);
    }
}

TEST(LayoutCache, RootCanvasesFollowTheirSortingOrderAndActivity) {
    Harness h;
    Canvas* a = MakeCanvas("a", 0);
    Canvas* b = MakeCanvas("b", 1);
    MakeImage("ia", &a->transform(), {}, {10, 10});
    MakeImage("ib", &b->transform(), {}, {10, 10});
    h.Step();
    // Builds a new list at each call and joins the names. No frame is stepped between the changes
    // below, so each must show in the very next list.
    auto order = [&] {
        std::string s;
        for (const auto& item : BuildUiDrawList(h.world()).items) s += item.graphic->name();
        return s;
    };
    EXPECT_EQ(order(), "iaib");
    // From 0 to 2 takes `a` past `b` at 1, so its image is now drawn last.
    a->SetSortingOrder(2);
    EXPECT_EQ(order(), "ibia");
    b->sceneObject().SetActive(false);
    EXPECT_EQ(order(), "ia");
    // Created after lists were already built, so the set of root canvases has to be found anew.
    // `b` is still inactive and stays out.
    Canvas* c = MakeCanvas("c", 5);
    MakeImage("ic", &c->transform(), {}, {10, 10});
    EXPECT_EQ(order(), "iaic");
    a->SetEnabled(false);
    EXPECT_EQ(order(), "ic");
}

TEST(LayoutCache, ACanvasGroupAddedOrLeftBehindSwitchesAButton) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* window = MakeRect("window", &canvas->transform(), {}, {600, 600});
    RectTransform* elsewhere = MakeRect("elsewhere", &canvas->transform(), {}, {600, 600});
    Image* img = MakeImage("button", &window->transform(), {}, {200, 100});
    auto* button = img->sceneObject().AddComponent<Button>();
    h.Step();
    EXPECT_TRUE(button->IsInteractable());

    // The button has already answered once without a group above it, so an answer it remembers
    // must not outlive the group's arrival. No frame is stepped from here on.
    auto* group = window->sceneObject().AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    EXPECT_TRUE(button->IsInteractable());
    group->interactable = false;
    // The group still says no, but it is no longer among the button's ancestors. Moving back under
    // the window brings its answer back.
    img->transform().SetParent(&elsewhere->transform());
    EXPECT_TRUE(button->IsInteractable());
    img->transform().SetParent(&window->transform());
    EXPECT_FALSE(button->IsInteractable());
    // A disabled group does not count, even though its `interactable` is still false.
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable());
}

namespace {

// Each listed item's name, and checks that its rectangle, alpha and clip are what the tree says now.
std::string Listed(Harness& h) {
    std::string names;
    for (const UiDrawItem& item : BuildUiDrawList(h.world()).items) {
        names += item.graphic->name() + " ";
        const auto* rect = item.graphic->GetComponent<RectTransform>();
        ExpectRect(item.rect, rect->GetWorldRect());
        // Worked out by walking up the parents, apart from the flat list under test: the product
        // of the alphas of the enabled groups, starting at the graphic itself. This equals the
        // item's alpha only while the images keep an alpha of 1 of their own.
        float alpha = 1;
        for (const Transform* t = &item.graphic->transform(); t; t = t->parent())
            if (auto* g = t->sceneObject().GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
        EXPECT_FLOAT_EQ(item.color.a, alpha) << item.graphic->name();
        // The nearest enabled mask wins and the walk stops there. Nested masks are not
        // intersected, so a test with one inside another would need more here.
        const RectMask* mask = nullptr;
        for (const Transform* t = &item.graphic->transform(); t && !mask; t = t->parent())
            if (auto* m = t->sceneObject().GetComponent<RectMask>(); m && m->enabled()) mask = m;
        EXPECT_EQ(item.clipped, mask != nullptr) << item.graphic->name();
        if (mask) ExpectRect(item.clip, mask->GetComponent<RectTransform>()->GetWorldRect());
    }
    return names;
}

}  // namespace

// The draw list walks the canvases' trees kept flat between changes: whatever changes, it lists
// what the tree holds now, where it is now.
TEST(LayoutCache, TheDrawListFollowsEveryChange) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* window = MakeRect("window", &canvas->transform(), {0, 200}, {600, 600});
    auto* group = window->sceneObject().AddComponent<CanvasGroup>();
    Image* a = MakeImage("a", &window->transform(), {-100, 0}, {100, 100});
    Image* b = MakeImage("b", &window->transform(), {100, 0}, {100, 100});
    RectTransform* panel = MakeRect("panel", &canvas->transform(), {0, -500}, {300, 200});
    auto* mask = panel->sceneObject().AddComponent<RectMask>();
    // 500 wide in a panel of 300, so it sticks out by 100 on each side. The item keeps its full
    // rectangle, and the clip carries the panel's.
    MakeImage("c", &panel->transform(), {0, 0}, {500, 100});
    h.Steps(2);
    EXPECT_EQ(Listed(h), "a b c ");

    b->SetEnabled(false);
    EXPECT_EQ(Listed(h), "a c ");
    group->alpha = 0.5f;
    EXPECT_EQ(Listed(h), "a c ");
    // Sets the position directly instead of through the anchors. The list has to show the moved
    // window, and its children with it, after the frame.
    window->transform().SetLocalPosition({30, 40, 0});
    a->transform().SetLocalEulerAngles({0, 0, 15});
    h.Step();
    EXPECT_EQ(Listed(h), "a c ");
    h.backend().SetScreenSize(1920, 1080);
    h.Step();
    EXPECT_EQ(Listed(h), "a c ");
    // `a` becomes the panel's last child, after "c". It leaves the group's alpha of 0.5 and comes
    // under the mask, both of which Listed checks.
    a->transform().SetParent(&panel->transform());
    EXPECT_EQ(Listed(h), "c a ");
    // Goes before "c" because the window comes before the panel in the tree. `b` is still
    // disabled.
    MakeImage("d", &window->transform(), {0, 0}, {50, 50});
    EXPECT_EQ(Listed(h), "d c a ");
    window->sceneObject().SetActive(false);
    EXPECT_EQ(Listed(h), "c a ");
    // Mask and group are switched off while the window is inactive. When it returns, "d" must have
    // full alpha, and "c" and "a" must no longer be clipped.
    mask->SetEnabled(false);
    group->SetEnabled(false);
    window->sceneObject().SetActive(true);
    EXPECT_EQ(Listed(h), "d c a ");
    // Takes "c" and "a" along with the panel. The list is read again only after a frame has been
    // stepped.
    h.world().Destroy(&panel->sceneObject());
    h.Step();
    EXPECT_EQ(Listed(h), "d ");
}
