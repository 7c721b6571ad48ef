#include <cmath>

#include "UiFixture.h"
#include "engine/ui/RectTransform.h"

using namespace uitest;

TEST(RectTransform, AnchorsPivotAndSizeGiveRectInParentAndOnScreen) {
    Harness h;  // 1080 x 1920, canvas scale 1
    Canvas* canvas = MakeCanvas();
    Transform* root = &canvas->transform();

    // A panel filling the canvas with margins, and a child pinned to its top-right corner.
    RectTransform* panel = &RequireRect(*CreateUiObject("panel", root));
    panel->Stretch(40, 100, 60, 200);
    ExpectRect(panel->GetWorldRect(), {40, 100, 980, 1620});

    RectTransform* badge = MakeRect("badge", &panel->transform(), {}, {100, 50});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-10, -20});
    // In the panel's space (origin at the panel's centre pivot): top-right corner (490, 810).
    ExpectRect(badge->rect(), {490 - 10 - 100, 810 - 20 - 50, 100, 50});
    ExpectRect(badge->GetWorldRect(), {1020 - 10 - 100, 1720 - 20 - 50, 100, 50});
    EXPECT_EQ(badge->offsetMin(), (Vector2{-110, -70}));
    EXPECT_EQ(badge->offsetMax(), (Vector2{-10, -20}));

    // The transform carries the same position for the rest of the engine.
    EXPECT_NEAR(badge->transform().position().x, 1020 - 10, 1e-3f);
    EXPECT_NEAR(badge->transform().position().y, 1720 - 20, 1e-3f);

    // Growing the parent keeps the badge at its corner: the anchored position stays.
    panel->SetOffsetMax({0, 0});
    EXPECT_EQ(badge->anchoredPosition(), (Vector2{-10, -20}));
    ExpectRect(badge->GetWorldRect(), {1080 - 10 - 100, 1920 - 20 - 50, 100, 50});

    // A stretched child follows the parent's size.
    RectTransform* bar = &RequireRect(*CreateUiObject("bar", &panel->transform()));
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetSizeDelta({-20, 30});
    ExpectRect(bar->GetWorldRect(), {50, 100, 1020, 30});
    EXPECT_TRUE(bar->ContainsScreenPoint({60, 110}));
    EXPECT_FALSE(bar->ContainsScreenPoint({45, 110}));
}

TEST(RectTransform, ScaleAndRotationReachTheScreenRect) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* r = MakeRect("r", &canvas->transform(), {100, 0}, {200, 100});
    r->transform().SetLocalScale({0.5f, 2, 1});
    ExpectRect(r->GetWorldRect(), {540 + 100 - 50, 960 - 100, 100, 200});
    r->transform().SetLocalScale({1, 1, 1});
    r->transform().SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter: 100 wide and 200 tall around its centre (640, 960).
    EXPECT_TRUE(r->ContainsScreenPoint({640, 1050}));
    EXPECT_FALSE(r->ContainsScreenPoint({730, 960}));
}

struct CanvasScaleCase {
    int w, h;
    float match;
    float scale;
};

class CanvasScale : public ::testing::TestWithParam<CanvasScaleCase> {};

TEST_P(CanvasScale, MapsReferenceResolutionToScreen) {
    auto c = GetParam();
    Harness::Options o;
    o.width = c.w;
    o.height = c.h;
    Harness h(o);
    Canvas* canvas = MakeCanvas();
    canvas->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->size().x * c.scale, static_cast<float>(c.w), 1e-2f);
    EXPECT_NEAR(canvas->size().y * c.scale, static_cast<float>(c.h), 1e-2f);

    // A full-screen child covers the screen in pixels; a 100-unit square is 100*scale pixels.
    RectTransform* full = &RequireRect(*CreateUiObject("full", &canvas->transform()));
    full->Stretch();
    ExpectRect(full->GetWorldRect(), {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)}, 1e-2f);
    RectTransform* sq = MakeRect("sq", &canvas->transform(), {0, 0}, {100, 100});
    sq->SetAnchors({0, 0}, {0, 0});
    sq->SetPivot({0, 0});
    ExpectRect(sq->GetWorldRect(), {0, 0, 100 * c.scale, 100 * c.scale}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(CanvasScaleCase{1080, 1920, 0.5f, 1},
                                           CanvasScaleCase{540, 960, 0.5f, 0.5f},
                                           // 720 x 1600: width 2/3, height 5/6
                                           CanvasScaleCase{720, 1600, 0, 2.0f / 3},
                                           CanvasScaleCase{720, 1600, 1, 1600.0f / 1920},
                                           CanvasScaleCase{720, 1600, 0.5f, 0.745356f}));

TEST(RectTransform, ScreenResizeRefitsCanvasAndKeepsAnchoredLayout) {
    Harness h;
    Canvas* canvas = MakeCanvas();
    RectTransform* corner = MakeRect("corner", &canvas->transform(), {}, {100, 100});
    corner->SetAnchors({1, 0}, {1, 0});
    corner->SetPivot({1, 0});
    h.Step();
    ExpectRect(corner->GetWorldRect(), {980, 0, 100, 100});

    h.backend().SetScreenSize(540, 960);
    h.Step();  // the canvas refits in its frame step
    ExpectRect(corner->GetWorldRect(), {490, 0, 50, 50});
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{0, 0}));
}

// A top inset (a banner's strip) leaves the top of the screen free: the canvas lays out
// below it as on a screen that much shorter, its column kept to the shorter height.
TEST(RectTransform, ATopInsetLaysTheCanvasOutBelowTheStrip) {
    Harness h;  // 1080 x 1920
    Canvas* canvas = MakeCanvas();
    RectTransform* top = MakeRect("top", &canvas->transform(), {}, {100, 100});
    top->SetAnchors({0.5f, 1}, {0.5f, 1});
    top->SetPivot({0.5f, 1});
    canvas->SetTopInset(120);
    // 1080 x 1800 on screen: scale sqrt(1 * 1800 / 1920), the top at 1800 pixels.
    const float s = std::sqrt(1800.0f / 1920.0f);
    EXPECT_NEAR(canvas->scaleFactor(), s, 1e-4f);
    ExpectRect(top->GetWorldRect(), {540 - 50 * s, 1800 - 100 * s, 100 * s, 100 * s});

    canvas->SetMaxAspect(0.5f);  // a column 900 wide for the 1800 left
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), 900, 1e-2f);
    canvas->SetMaxAspect(0);
    canvas->SetTopInset(0);
    EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-4f);
    ExpectRect(top->GetWorldRect(), {490, 1820, 100, 100});
}

// A canvas that keeps its width on narrow screens: a tall phone scales by width alone (its
// layout gains height), a wider screen blends as before.
TEST(RectTransform, WidthFitsNarrowScreensKeepsTheReferenceWidth) {
    Harness h;
    Canvas* canvas = MakeCanvas();  // 1080 x 1920, match 0.5
    canvas->SetWidthFitsNarrowScreens(true);
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{1080, 2340, 1}, Case{540, 1200, 0.5f}, Case{1080, 1920, 1},
                   Case{1280, 720, std::sqrt(1280.0f / 1080 * 720 / 1920)}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        h.backend().SetScreenSize(c.w, c.h);
        h.Step();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas->size().x, c.w / c.scale, 0.5f);
    }
    canvas->SetWidthFitsNarrowScreens(false);
    h.backend().SetScreenSize(1080, 2340);
    h.Step();
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2340.0f / 1920), 1e-4f);
}
