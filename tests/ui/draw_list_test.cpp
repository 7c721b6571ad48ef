// The list the window back end draws: order, looks, text lines and fill geometry.
#include <functional>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

using namespace uitest;

namespace {

std::vector<std::string> Names(const UiDrawList& l) {
    std::vector<std::string> out;
    for (const auto& i : l.items) out.push_back(i.graphic->name());
    return out;
}

}  // namespace

TEST(UiDrawList, CanvasesBySortingOrderThenTreeOrderSkippingHiddenThings) {
    Harness h;
    Canvas* top = MakeCanvas("top", 5);
    Canvas* game = MakeCanvas("game", 0);
    MakeImage("popup", &top->transform(), {}, {10, 10});
    Image* bg = MakeImage("bg", &game->transform(), {}, {10, 10});
    MakeImage("icon", &bg->transform(), {}, {10, 10});
    MakeImage("hud", &game->transform(), {}, {10, 10});
    Image* off = MakeImage("off", &game->transform(), {}, {10, 10});
    Image* disabled = MakeImage("disabled", &game->transform(), {}, {10, 10});
    off->sceneObject().SetActive(false);
    disabled->SetEnabled(false);
    MakeImage("under", &off->transform(), {}, {10, 10});
    // A UI object under no canvas is not drawn.
    MakeImage("stray", nullptr, {}, {10, 10});

    EXPECT_EQ(Names(BuildUiDrawList(h.world())), (std::vector<std::string>{"bg", "icon", "hud", "popup"}));
    bg->transform().SetAsLastSibling();
    top->SetSortingOrder(-1);
    EXPECT_EQ(Names(BuildUiDrawList(h.world())), (std::vector<std::string>{"popup", "hud", "bg", "icon"}));
}

TEST(UiDrawList, ItemsCarryScreenRectColourImageSettingsAndRotation) {
    Harness::Options o;
    o.width = 540;
    o.height = 960;  // canvas scale 0.5
    Harness h(o);
    Canvas* canvas = MakeCanvas();
    SceneObject* window = CreateUiObject("window", &canvas->transform());
    window->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* img = MakeImage("bar", window ? &window->transform() : nullptr, {100, 0}, {400, 40});
    img->SetSprite("art/bar.svg");
    img->SetColor({1, 0.5f, 0, 1});
    img->SetType(ImageType::Sliced);
    img->SetSliceBorder({10, 4, 10, 4});
    img->transform().SetLocalEulerAngles({0, 0, 30});
    auto* button = img->sceneObject().AddComponent<Button>();
    button->colors.normalColor = {0.5f, 1, 1, 1};
    h.Step();

    UiDrawList list = BuildUiDrawList(h.world());
    ASSERT_EQ(list.items.size(), 1u);
    const UiDrawItem& it = list.items[0];
    EXPECT_EQ(it.kind, UiDrawItem::Kind::Image);
    ExpectRect(it.rect, {270 + 50 - 100, 480 - 10, 200, 20});
    EXPECT_NEAR(it.pivot.x, 320, 1e-3f);
    EXPECT_NEAR(it.rotation, 30, 1e-3f);
    EXPECT_EQ(it.sprite, "art/bar.svg");
    EXPECT_EQ(it.imageType, ImageType::Sliced);
    EXPECT_EQ(it.border, (Vector4{5, 2, 5, 2}));
    // colour x button tint, alpha x group alpha
    EXPECT_NEAR(it.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(it.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(it.color.a, 0.5f, 1e-5f);
    EXPECT_FALSE(it.clipped);
}

TEST(UiDrawList, TextLinesAreAlignedInScreenPixels) {
    Harness h;  // scale 1; approximate metrics: 0.55 em per code point, 1.2 em per line
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("label", &canvas->transform(), {}, {400, 200});  // x 340..740, y 860..1060
    auto* t = r->sceneObject().AddComponent<Text>("abcd\nab");
    t->SetFontSize(20);
    t->SetAlignment(TextAnchor::MiddleRight);
    t->SetColor({0, 0, 0, 1});

    UiDrawList list = BuildUiDrawList(h.world());
    ASSERT_EQ(list.items.size(), 1u);
    const UiDrawItem& it = list.items[0];
    EXPECT_EQ(it.kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(it.fontPixelSize, 20);
    ASSERT_EQ(it.lines.size(), 2u);
    // Two lines of 24 around the middle (960): tops at 984 and 960, right-aligned at 740.
    ExpectRect(it.lines[0].box, {740 - 44, 960, 44, 24});
    ExpectRect(it.lines[1].box, {740 - 22, 936, 22, 24});
    EXPECT_EQ(it.lines[1].text, "ab");
    EXPECT_NEAR(t->preferredWidth(), 44, 1e-3f);
    EXPECT_NEAR(t->preferredHeight(), 48, 1e-3f);

    // An empty text draws nothing.
    t->SetText("");
    EXPECT_TRUE(BuildUiDrawList(h.world()).items.empty());
}

// In a right-to-left text each paragraph takes its own direction: one without a
// right-to-left letter (an English message) wraps from its start and aligns mirrored.
TEST(Text, RightToLeftTextWrapsLatinParagraphsLeftToRight) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("label", &canvas->transform(), {}, {110, 200});
    auto* t = r->sceneObject().AddComponent<Text>("aaa bbb ccc\nאאא בבב גגג");
    t->SetFontSize(20);  // 11 per code point
    t->SetWrapFromEnd(true);
    struct Case {
        TextAnchor anchor;
        float latinX, hebrewX;  // left edge of "aaa bbb" (77 wide) and of "בבב גגג"
    };
    for (Case c : {Case{TextAnchor::UpperRight, 0, 110 - 77}, Case{TextAnchor::UpperLeft, 110 - 77, 0},
                   Case{TextAnchor::UpperCenter, 16.5f, 16.5f}}) {
        t->SetAlignment(c.anchor);
        TextLayout l = t->Layout();
        ASSERT_EQ(l.lines.size(), 4u);
        EXPECT_EQ(l.lines[0].text, "aaa bbb");
        EXPECT_EQ(l.lines[1].text, "ccc");
        EXPECT_EQ(l.lines[2].text, "בבב גגג");
        EXPECT_EQ(l.lines[3].text, "אאא");
        EXPECT_NEAR(l.lines[0].box.x, c.latinX, 1e-3f);
        EXPECT_NEAR(l.lines[2].box.x, c.hebrewX, 1e-3f);
    }
}

TEST(Text, WrapsTruncatesAndBestFits) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("label", &canvas->transform(), {}, {110, 50});
    auto* t = r->sceneObject().AddComponent<Text>("aaa bbb ccc");
    t->SetFontSize(20);  // 11 per code point, 24 per line
    // 110 wide holds "aaa bbb" (77) but not "aaa bbb ccc" (121); 50 tall holds two lines.
    TextLayout l = t->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "aaa bbb");
    EXPECT_EQ(l.lines[1].text, "ccc");
    EXPECT_NEAR(t->preferredHeight(), 48, 1e-3f);

    t->SetText("aaa bbb ccc ddd eee");
    EXPECT_EQ(t->Layout().lines.size(), 2u);  // truncated to what fits
    t->SetVerticalOverflow(VerticalWrapMode::Overflow);
    EXPECT_EQ(t->Layout().lines.size(), 3u);

    // A word longer than the line breaks by code points.
    t->SetText("abcdefghijkl");
    l = t->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "abcdefghij");
    EXPECT_EQ(l.lines[1].text, "kl");

    // Visual-order right-to-left text wraps from its end: the top line is read first.
    // (Hebrew letters: one code point each, like the Latin ones above.)
    t->SetWrapFromEnd(true);
    t->SetText("אבגדהוזחטיכל");
    l = t->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "גדהוזחטיכל");
    EXPECT_EQ(l.lines[1].text, "אב");
    t->SetText("אאא בבב גגג");
    l = t->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "בבב גגג");
    EXPECT_EQ(l.lines[1].text, "אאא");
    t->SetWrapFromEnd(false);
    t->SetText("abcdefghijkl");

    // Best fit: the largest size in range that fits unwrapped in 110 x 50 (12 code points: 0.55 * 12 * s <=
    // 110).
    t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    t->SetResizeTextForBestFit(true);
    t->SetResizeTextMinSize(8);
    t->SetResizeTextMaxSize(40);
    l = t->Layout();
    EXPECT_EQ(l.fontSize, 16);
    ASSERT_EQ(l.lines.size(), 1u);

    // Invalid UTF-8 never reaches the back end.
    t->SetText("a\xFF");
    EXPECT_EQ(t->Layout().lines[0].text, "a\xEF\xBF\xBD");
}

TEST(UiDrawList, LinearFillRegionsFollowOrigin) {
    UiDrawItem it;
    it.rect = {100, 200, 200, 100};
    it.imageType = ImageType::Filled;
    it.fillAmount = 0.25f;
    Rect s, uv;
    struct Case {
        FillMethod m;
        int origin;
        Rect screen, uv;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {100, 200, 50, 100}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, {250, 200, 50, 100}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, 0, {100, 200, 200, 25}, {0, 0, 1, 0.25f}},
        {FillMethod::Vertical, 1, {100, 275, 200, 25}, {0, 0.75f, 1, 0.25f}},
    };
    for (const auto& c : cases) {
        it.fillMethod = c.m;
        it.fillOrigin = c.origin;
        ASSERT_TRUE(LinearFillRegion(it, s, uv));
        ExpectRect(s, c.screen);
        ExpectRect(uv, c.uv);
    }
    it.fillAmount = 0;
    EXPECT_FALSE(LinearFillRegion(it, s, uv));
    it.fillMethod = FillMethod::Radial360;
    it.fillAmount = 1;
    EXPECT_FALSE(LinearFillRegion(it, s, uv));

    Image img;
    img.SetFillAmount(std::nanf(""));
    EXPECT_EQ(img.fillAmount(), 0);
    img.SetFillAmount(3);
    EXPECT_EQ(img.fillAmount(), 1);
}

TEST(UiDrawList, RadialFillCoversItsShareOfTheRect) {
    UiDrawItem it;
    it.rect = {0, 0, 200, 100};
    it.imageType = ImageType::Filled;
    it.fillMethod = FillMethod::Radial360;
    auto area = [](const std::vector<UiVertex>& v) {
        float a = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
        }
        return a;
    };
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        float expectedArea;
    };
    // Quarter sweeps from a side's middle cover a quarter of the rectangle; 1 covers it all.
    const Case cases[] = {{1, 0, true, 20000},    {0.25f, 0, true, 5000},   {0.25f, 1, false, 5000},
                          {0.5f, 2, true, 10000}, {0.75f, 3, false, 15000}, {0, 0, true, 0}};
    for (const auto& c : cases) {
        it.fillAmount = c.amount;
        it.fillOrigin = c.origin;
        it.fillClockwise = c.clockwise;
        auto tris = RadialFillTriangles(it);
        EXPECT_NEAR(area(tris), c.expectedArea, 1) << c.amount << " " << c.origin;
        for (const auto& v : tris) {
            EXPECT_GE(v.uv.x, -1e-4f);
            EXPECT_LE(v.uv.x, 1 + 1e-4f);
        }
    }
    // Clockwise from the bottom, the first quarter lies on the left (x below the centre).
    it.fillAmount = 0.25f;
    it.fillOrigin = 0;
    it.fillClockwise = true;
    for (const auto& v : RadialFillTriangles(it)) EXPECT_LE(v.position.x, 100 + 1e-3f);
}

namespace {

// Everything a back end reads of an item.
std::string Describe(const UiDrawItem& i) {
    std::string s = i.graphic ? i.graphic->name() : std::string("ring");
    auto num = [&](float v) { s += " " + std::to_string(v); };
    s += i.kind == UiDrawItem::Kind::Image ? " image " + i.sprite : " text " + i.font;
    for (float v : {i.rect.x, i.rect.y, i.rect.width, i.rect.height, i.pivot.x, i.pivot.y, i.rotation,
                    i.color.r, i.color.g, i.color.b, i.color.a, i.clip.x, i.clip.width, i.border.x,
                    i.border.w, i.fillAmount, i.fontPixelSize})
        num(v);
    s += " " + std::to_string(i.canvasSortingOrder) + std::to_string(i.clipped) +
         std::to_string(static_cast<int>(i.imageType)) + std::to_string(static_cast<int>(i.fillMethod)) +
         std::to_string(i.fillOrigin) + std::to_string(i.fillClockwise) + std::to_string(i.preserveAspect);
    for (const TextLine& l : i.lines) {
        s += " [" + l.text + "]";
        for (float v : {l.box.x, l.box.y, l.box.width, l.box.height}) num(v);
    }
    return s;
}

std::vector<std::string> Describe(const UiDrawList& l) {
    std::vector<std::string> out;
    for (const UiDrawItem& i : l.items) out.push_back(Describe(i));
    return out;
}

}  // namespace

// One list built frame after frame keeps its storage: what it holds after each change is what a
// list built afresh holds, item for item, also where an image's place goes to a text or back.
TEST(UiDrawList, AListBuiltAgainIsTheListBuiltAfresh) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    Image* bar = MakeImage("bar", &canvas->transform(), {0, 300}, {400, 40});
    bar->SetSprite("art/bar.svg");
    bar->SetType(ImageType::Filled);
    bar->SetFillAmount(0.5f);
    RectTransform* labelRect = MakeRect("label", &canvas->transform(), {0, 0}, {500, 200});
    SceneObject* labelObject = &labelRect->sceneObject();
    auto* label = labelObject->AddComponent<Text>("one two three");
    label->SetFont("bold");
    Image* icon = MakeImage("icon", &canvas->transform(), {0, -300}, {80, 80});
    icon->SetSprite("art/icon.svg");
    UiDrawList reused;
    const std::function<void()> changes[] = {
        [] {},
        [&] { label->SetText("a longer text that now wraps over more lines than before in its box"); },
        [&] { bar->SetEnabled(false); },
        [&] { icon->SetSprite("art/other.svg"); },
        [&] { label->SetText(""); },
        [&] {
            bar->SetEnabled(true);
            label->SetText("back");
            label->transform().SetLocalEulerAngles({0, 0, 20});
        },
        [&] {
            labelRect->SetSizeDelta({300, 120});
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(i);
        changes[i]();
        h.Step();
        BuildUiDrawList(h.world(), reused);
        EXPECT_EQ(Describe(reused), Describe(BuildUiDrawList(h.world())));
    }
}
