// The window back end on SDL's offscreen driver: a small world and UI drawn for a few frames,
// saved as a PNG and checked pixel by pixel where the drawing is known.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using harfriz_test::Near;
using harfriz_test::Png;

namespace {

// A green disc on a transparent square, made by the test itself.
const char* kDiscSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<circle cx="32" cy="32" r="30" fill="#00ff00"/></svg>)";

// "سلام" as the game hands it to a text widget: presentation forms in visual order.
const char* kSalam = "\uFEE1\uFE8E\uFEE0\uFEB3";

// Run on the accelerated renderer (whatever the driver offers) and the software one.
class SdlSmoke : public ::testing::TestWithParam<bool> {
  protected:
    // Runs before each test. The drivers are chosen and the disc is written before the engine
    // exists, so the backend starts on the headless drivers and finds the art at its first draw.
    // The parameter sets two opposite flags: true asks for the software renderer, false for the
    // accelerated one.
    void SetUp() override {
        harfriz_test::UseHeadlessDrivers();
        assets_.Write("test/disc.svg", kDiscSvg);
        SdlOptions o;
        o.hidden = true;
        o.software = GetParam();
        o.accelerated = !GetParam();
        engine_ = std::make_unique<Engine>(MakeSdlBackend(o));
    }
    std::string Variant() const { return GetParam() ? "software" : "accelerated"; }
    // Ends the engine while the temporary data and asset folders still exist, since the fixture's
    // members are destroyed only after this.
    void TearDown() override { engine_.reset(); }

    // Makes a sprite whose size is in world units and centred on its position. An empty art name
    // gives a plain square in the given colour, which the pixel checks rely on. The object is
    // returned so that a test can turn it or change its renderer.
    SceneObject* Sprite(const std::string& name, const std::string& art, Vector3 at, Vector2 size,
                        Color c = Color::White()) {
        SceneObject* o = CreateObject(name);
        o->transform().SetPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>(art);
        s->size = size;
        s->color = c;
        return o;
    }
    // Only builds a path inside the test's temporary folder; nothing is created until a screenshot
    // is saved there.
    std::filesystem::path Shot(const std::string& name) { return data_.Path() / name; }
    // HARFRIZ_KEEP_SHOTS=DIR keeps a copy of a screenshot for a person to look at.
    void Keep(const std::filesystem::path& shot) {
        if (const char* dir = std::getenv("HARFRIZ_KEEP_SHOTS")) {
            // The error code overloads don't throw, so a folder that can't be made or a failed
            // copy never fails the test. An older copy of the same name is replaced, and the
            // variant in the name keeps the two renderers' pictures apart.
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
            std::filesystem::copy_file(shot, std::filesystem::path(dir) / shot.filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
    }

    harfriz_test::TempDataFolder data_;
    harfriz_test::TempAssets assets_;
    std::unique_ptr<Engine> engine_;
};

TEST_P(SdlSmoke, DrawsWorldAndUiIntoAScreenshot) {
    // Opened before the scene is built and drawn, so that the warning counted near the end is
    // captured.
    LogCapture log;
    Backend& be = engine_->backend();
    // The pixel positions worked out below hold only for this screen size, so a mismatch stops the
    // test here.
    ASSERT_EQ(be.Video().ScreenWidth(), 540);
    ASSERT_EQ(be.Video().ScreenHeight(), 960);

    SceneObject* camObj = CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 5;  // 96 pixels per unit on a 960-pixel-high screen
    cam->backgroundColor = {0.1f, 0.15f, 0.3f, 1};

    Sprite("tile", "art/tile.svg", {-1.5f, 2}, {2, 2});
    SceneObject* panel = Sprite("panel", "art/panel.svg", {0, -2.5f}, {4, 1.5f});
    auto* ps = panel->GetComponent<SpriteRenderer>();
    ps->drawMode = SpriteDrawMode::Sliced;
    ps->border = {64, 64, 64, 64};
    ps->pixelsPerUnit = 256;
    Sprite("red", "", {2, 3.5f}, {1, 1}, {1, 0, 0, 1});
    Sprite("disc", "test/disc.svg", {1.5f, 0.5f}, {1, 1});
    Sprite("missing", "art/no_such_art.svg", {-2, -0.5f}, {1, 1});
    SceneObject* turned = Sprite("turned", "", {-1.8f, 3.8f}, {0.6f, 0.6f}, {1, 1, 0, 1});
    // At 45 degrees the square reaches only where |x| + |y| is at most about 0.42 from its centre.
    // The point 0.27, 0.27 lies inside the unturned square (half side 0.3) but outside the turned
    // one (0.54), which is why it is probed below.
    turned->transform().SetEulerAngles({0, 0, 45});

    SceneObject* label = CreateObject("label");
    label->transform().SetPosition({0, 0.5f});
    auto* tm = label->AddComponent<TextMesh>();
    tm->text = kSalam;
    tm->anchor = TextAnchor::MiddleCenter;
    tm->characterSize = 1.2f;
    tm->color = {1, 1, 1, 1};

    SceneObject* line = CreateObject("line");
    auto* lr = line->AddComponent<LineRenderer>();
    lr->positions = {{-2.5f, -4}, {0, -3.8f}, {2.5f, -4.2f}};
    lr->startWidth = lr->endWidth = 0.15f;
    lr->color = {1, 0.6f, 0, 1};

    SceneObject* sparks = CreateObject("sparks");
    sparks->transform().SetPosition({0, 1.8f});
    auto* particles = sparks->AddComponent<ParticleSystem>();
    particles->startSpeed = MinMax(0.5f);
    particles->startSize = MinMax(0.2f);
    particles->rateOverTime = 60;

    SceneObject* canvasObj = CreateObject("Canvas");
    auto* canvas = canvasObj->AddComponent<ui::Canvas>();
    // Twice the screen in both directions, so one canvas unit is half a pixel: the bar's 160 units
    // cover the top 80 pixels, screen y 880 to 960.
    canvas->SetReferenceResolution({1080, 1920});
    SceneObject* bar = CreateObject("bar", &canvasObj->transform());
    auto* barRect = bar->AddComponent<ui::RectTransform>();
    // Anchored to both ends of the top edge, so a width delta of 0 means the full width; the pivot
    // at the top makes the bar hang down from that edge.
    barRect->SetAnchors({0, 1}, {1, 1});
    barRect->SetPivot({0.5f, 1});
    barRect->SetSizeDelta({0, 160});
    barRect->SetAnchoredPosition({0, 0});
    auto* barImage = bar->AddComponent<ui::Image>();
    barImage->SetColor({0, 0.5f, 1, 1});
    SceneObject* title = CreateObject("title", &bar->transform());
    auto* titleRect = title->AddComponent<ui::RectTransform>();
    titleRect->Stretch();
    auto* titleText = title->AddComponent<ui::Text>(std::string("Harfriz ") + kSalam);
    titleText->SetFontSize(64);
    titleText->SetAlignment(ui::TextAnchor::MiddleCenter);

    // More than one frame, so that a warning repeated for each draw of the missing art would show
    // in the count below.
    engine_->RunFrames(5);
    auto file = Shot("smoke-" + Variant() + ".png");
    ASSERT_TRUE(SaveScreenshot(be, file));
    ASSERT_TRUE(std::filesystem::exists(file));
    Keep(file);

    Png png(file);
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), 540);
    EXPECT_EQ(png.height(), 960);

    // Known pixels: world items through the camera (y up), the UI bar at the top.
    auto at = [&](Vector3 world) {
        // Screen y runs upwards from the bottom, as AtScreen expects. For example, the red sprite
        // at 2, 3.5 lands on x = 270 + 2 * 96 = 462 and y = 480 + 3.5 * 96 = 816.
        Vector3 s = cam->WorldToScreenPoint(world);
        return png.AtScreen(s.x, s.y);
    };
    EXPECT_TRUE(Near(at({2, 3.5f}), 255, 0, 0)) << "the red sprite";
    EXPECT_TRUE(Near(at({1.5f, 0.5f}), 0, 255, 0)) << "the test's own SVG";
    EXPECT_TRUE(Near(at({-1.8f, 3.8f}), 255, 255, 0)) << "the turned sprite";
    // The background colour times 255 is 25.5, 38.25 and 76.5, hence 26, 38 and 77. The point lies
    // clear of the sprites' boxes and of the line.
    EXPECT_TRUE(Near(at({2.5f, -1}), 26, 38, 77, 6)) << "the camera's background";
    EXPECT_TRUE(Near(png.AtScreen(20, 960 - 20), 0, 128, 255, 6)) << "the UI bar over the world";
    // The turned square's corner area stays background: it really is turned.
    EXPECT_TRUE(Near(at({-1.8f + 0.27f, 3.8f + 0.27f}), 26, 38, 77, 10));
    // The missing art's placeholder is magenta somewhere in its box.
    bool magenta = false;
    // The box of the missing sprite, one unit around -2, -0.5: screen x 30 to 126 and y 384 to
    // 480. The scan stops at the first magenta pixel.
    Vector3 lo = cam->WorldToScreenPoint({-2.5f, -1}), hi = cam->WorldToScreenPoint({-1.5f, 0});
    for (int y = static_cast<int>(lo.y); y <= static_cast<int>(hi.y) && !magenta; ++y)
        for (int x = static_cast<int>(lo.x); x <= static_cast<int>(hi.x) && !magenta; ++x)
            magenta = Near(png.AtScreen(x, y), 255, 0, 255, 10);
    EXPECT_TRUE(magenta);
    EXPECT_EQ(1, std::count_if(log.Lines().begin(), log.Lines().end(),
                               [](const LogLine& l) {
                                   return l.level == LogLevel::Warning &&
                                          l.text.find("no_such_art") != std::string::npos;
                               }))
        << "one warning for the missing art, not one per frame";

    // Not a flat picture: many distinct colours.
    std::set<Uint32> colours;
    for (int y = 0; y < png.height(); y += 7)
        for (int x = 0; x < png.width(); x += 7) {
            SDL_Color c = png.At(x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    // The tile, panel, texts, line and sparks have no probe of their own; they are checked only
    // through this count, taken from every seventh pixel both ways.
    EXPECT_GT(colours.size(), 50u);
}

// UI images in canvas units equal to pixels: fills cut the image, a mask clips its children.
TEST_P(SdlSmoke, UiFillsMasksAndSlices) {
    SceneObject* canvasObj = CreateObject("Canvas");
    canvasObj->AddComponent<ui::Canvas>()->SetReferenceResolution({540, 960});
    // Anchors and pivot at the lower left make `at` the offset of the new rectangle's lower left
    // corner from its parent's. Without a parent it goes on the canvas, where these numbers are
    // screen pixels.
    auto place = [&](const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        SceneObject* o = CreateObject(name, parent ? parent : &canvasObj->transform());
        auto* rt = o->AddComponent<ui::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return o;
    };
    auto* h = place("hfill", nullptr, {10, 10}, {100, 40})->AddComponent<ui::Image>();
    h->SetColor({0, 1, 0, 1});
    h->SetType(ui::ImageType::Filled);
    h->SetFillMethod(ui::FillMethod::Horizontal);
    // The image spans x 10 to 110, so half of it ends at x = 60, between the probes at 30 and 90.
    h->SetFillAmount(0.5f);
    auto* r = place("radial", nullptr, {200, 10}, {100, 100})->AddComponent<ui::Image>();
    r->SetColor({1, 1, 0, 1});
    r->SetType(ui::ImageType::Filled);
    r->SetFillMethod(ui::FillMethod::Radial360);
    r->SetFillOrigin(static_cast<int>(ui::Origin360::Top));
    // The centre is at 250, 60, so the filled quarter is x 250 to 300 and y 60 to 110. A fill
    // turning the other way would colour the probe at 225, 85 instead.
    r->SetFillAmount(0.25f);  // clockwise from the top: the upper right quarter
    SceneObject* mask = place("mask", nullptr, {350, 10}, {60, 60});
    mask->AddComponent<ui::RectMask>();
    // Relative to the mask, so it covers x 280 to 480 and y -60 to 140 on screen, well past the
    // mask's 350 to 410 and 10 to 70. The probes at 430, 40 and 380, 100 lie within this image, so
    // black there shows the clipping.
    SceneObject* big = place("big", &mask->transform(), {-70, -70}, {200, 200});
    big->AddComponent<ui::Image>()->SetColor({0, 0, 1, 1});
    auto* button =
        place("button", nullptr, {20, 300}, {500, 120})->AddComponent<ui::Image>("art/button_primary.svg");
    button->SetType(ui::ImageType::Sliced);
    button->SetSliceBorder({48, 48, 48, 48});
    auto* star = place("star", nullptr, {20, 500}, {500, 120})->AddComponent<ui::Image>("art/icon_star.svg");
    // The rectangle is much wider than high, so art kept at its aspect leaves the ends empty; the
    // probe at 60, 560 sits at mid height, 40 pixels in from the left end.
    star->SetPreserveAspect(true);

    engine_->RunFrames(3);
    auto file = Shot("ui-" + Variant() + ".png");
    ASSERT_TRUE(SaveScreenshot(engine_->backend(), file));
    Keep(file);
    Png png(file);
    ASSERT_TRUE(png.ok());
    struct Probe {
        // Screen pixels from the lower left corner. The expected black is what shows where no
        // image is drawn, as this scene has no camera.
        float x, y;
        int r, g, b;
        const char* what;
    };
    const Probe probes[] = {
        {30, 30, 0, 255, 0, "left half of the horizontal fill"},
        {90, 30, 0, 0, 0, "right half left empty"},
        {275, 85, 255, 255, 0, "upper right quarter of the radial fill"},
        {225, 35, 0, 0, 0, "lower left of the radial fill left empty"},
        {225, 85, 0, 0, 0, "upper left of the radial fill left empty"},
        {380, 40, 0, 0, 255, "inside the mask"},
        {430, 40, 0, 0, 0, "right of the mask"},
        {380, 100, 0, 0, 0, "above the mask"},
        {60, 560, 0, 0, 0, "beside the star kept at its aspect"},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(png.AtScreen(p.x, p.y), p.r, p.g, p.b, 10)) << p.what;
    // The button's teal middle is drawn.
    SDL_Color mid = png.AtScreen(270, 360);
    // The centre of the button is 20 + 250, 300 + 60. Loose bounds are enough to tell drawn teal
    // from the black behind it.
    EXPECT_GT(mid.g, 120);
    EXPECT_LT(mid.r, 120);
}

TEST_P(SdlSmoke, ScreenshotNeedsADrawnFrameAndAnSdlBackend) {
    // No frame has been drawn yet, so there is no picture to save and the call must report
    // failure.
    EXPECT_FALSE(SaveScreenshot(engine_->backend(), Shot("early.png")));
    engine_->RunFrames(1);
    // Nothing here makes sub/dir, so saving has to create the missing folders itself.
    EXPECT_TRUE(SaveScreenshot(engine_->backend(), Shot("sub/dir/one.png")));
    // Joining an empty name leaves a path that ends in a separator and has no file name, so the
    // save fails although a frame has been drawn.
    EXPECT_FALSE(SaveScreenshot(engine_->backend(), data_.Path() / "missing-dir-file" / ""));
}

// Runs each test of the fixture twice, and the name generator puts the renderer's name in the
// test's name in place of an index.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlSmoke, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Software" : "Accelerated"; });

}  // namespace
