// Fonts, text textures and art textures of the window back end, on a software renderer
// drawing into a plain surface (no window needed).
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include "engine/backend/sdl/SdlArt.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/FontTextMetrics.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/core/Log.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using namespace engine::sdl;

namespace {

const char* kNaskh = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

class SoftwareCanvas : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        TTF_Quit();
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

using SdlFonts = SoftwareCanvas;

TEST_F(SdlFonts, PersianFontHasThePresentationForms) {
    FontLibrary fonts(kNaskh);
    TTF_Font* f = fonts.Get("", 32);
    ASSERT_NE(f, nullptr);
    // Isolated, final, initial and medial forms the game's shaper produces, Persian letters
    // included (pe, che, zhe, gaf, Farsi yeh), and Persian digits.
    for (Uint32 cp : {0xFE8Eu, 0xFEE0u, 0xFEB3u, 0xFEE1u, 0xFB56u, 0xFB58u, 0xFB7Au, 0xFB8Au, 0xFB92u, 0xFB94u,
                      0xFBFCu, 0xFBFEu, 0xFBFFu, 0xFEF1u, 0xFEEFu, 0x06F1u, 0x06F9u})
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << std::hex << cp;
}

TEST_F(SdlFonts, MeasuresWhatItDrawsWithoutShaping) {
    FontLibrary fonts(kNaskh, kNotoSans);
    FontTextMetrics metrics(fonts);
    TextCache cache(renderer_, fonts);
    for (const char* s : {"\uFEE1\uFE8E\uFEE0\uFEB3", "Harfriz", "Coins: \u06F1\u06F2", "a \uFEB3 b"}) {
        const TextCache::Entry* e = cache.Get("", 40, s);
        ASSERT_NE(e, nullptr) << s;
        EXPECT_NEAR(metrics.LineWidth(s, "", 40), e->width, 1.0) << s;
    }
    // No Arabic shaping of its own: base letters are laid out as they come, each at its own
    // (isolated) width. A shaper would join them into much narrower connected forms.
    const char* letters[] = {"\u0633", "\u0644", "\u0627", "\u0645"};
    float sum = 0;
    std::string word;
    for (const char* l : letters) {
        sum += metrics.LineWidth(l, "", 40);
        word += l;
    }
    EXPECT_NEAR(metrics.LineWidth(word, "", 40), sum, 2.0f);
}

TEST_F(SdlFonts, MetricsScaleAndStackLines) {
    FontLibrary fonts(kNaskh, kNotoSans);
    FontTextMetrics metrics(fonts);
    Vector2 one = metrics.Measure("\uFEB3\uFEE0\uFE8E", "", 30);
    Vector2 two = metrics.Measure("\uFEB3\uFEE0\uFE8E\n\uFE8E", "", 30);
    EXPECT_GT(one.x, 0);
    EXPECT_FLOAT_EQ(two.x, one.x);  // the widest line
    EXPECT_FLOAT_EQ(two.y, 2 * one.y);
    EXPECT_FLOAT_EQ(one.y, metrics.LineSkip("", 30));
    EXPECT_EQ(metrics.Measure("", "", 30).x, 0);
    EXPECT_EQ(metrics.Measure("abc", "", 0), (Vector2{}));
    // A fractional size measures in proportion to the whole size it is drawn at.
    EXPECT_NEAR(metrics.LineWidth("Harfriz", "", 30.4f), metrics.LineWidth("Harfriz", "", 30) * 30.4f / 30, 1e-3);
}

TEST_F(SdlFonts, UnknownFontFallsBackWithOneWarning) {
    LogCapture log;
    FontLibrary fonts(kNaskh);
    EXPECT_EQ(fonts.Resolve("no-such-font.ttf"), kNaskh);
    EXPECT_NE(fonts.Get("no-such-font.ttf", 20), nullptr);
    fonts.Get("no-such-font.ttf", 24);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    FontLibrary broken("/nonexistent/font.ttf");
    FontTextMetrics metrics(broken);
    EXPECT_EQ(broken.Get("", 20), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/font.ttf"));
    // Layout still gets sizes (the deterministic approximation).
    EXPECT_GT(metrics.Measure("abc", "", 20).x, 0);
}

TEST_F(SdlFonts, TextCacheReusesAndEvictsPastItsBudget) {
    FontLibrary fonts(kNaskh, kNotoSans);
    TextCache cache(renderer_, fonts, false, size_t{64} * 1024);
    const TextCache::Entry* a = cache.Get("", 30, "\uFEB3\uFEE0\uFE8E");
    ASSERT_NE(a, nullptr);
    SDL_Texture* first = a->texture;
    EXPECT_EQ(cache.Get("", 30, "\uFEB3\uFEE0\uFE8E")->texture, first);
    EXPECT_EQ(cache.Get("", 30, ""), nullptr);
    for (int i = 0; i < 200; ++i) cache.Get("", 30, "line " + std::to_string(i));
    EXPECT_LE(cache.bytes(), 64u * 1024);
    EXPECT_LT(cache.size(), 200u);
}

using SdlArt = SoftwareCanvas;

TEST(SdlArtBuckets, RoundUpToRootTwoSteps) {
    const std::pair<float, int> cases[] = {{0, 16}, {16, 16}, {17, 23}, {23, 23}, {24, 32}, {100, 128},
                                           {129, 181}, {182, 256}, {1000, 1024}, {5000, 4096}};
    for (auto [px, bucket] : cases) EXPECT_EQ(ArtCache::Bucket(px), bucket) << px;
}

TEST_F(SdlArt, SvgRasterisedPerBucketPngOnce) {
    harfriz_test::TempAssets assets;
    assets.Write("a/box.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100" fill="#f00"/></svg>)");
    SDL_Surface* png = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(png, nullptr, 0xFF00FF00u);
    ASSERT_EQ(IMG_SavePNG(png, (assets.Path() / "a/pic.png").string().c_str()), 0);
    SDL_FreeSurface(png);

    ArtCache art(renderer_, false);
    const auto& nat = art.NaturalSize("a/box.svg");
    EXPECT_FALSE(nat.missing);
    EXPECT_EQ(nat.width, 200);
    EXPECT_EQ(nat.height, 100);

    auto t1 = art.Get("a/box.svg", 120);
    EXPECT_EQ(t1.width, 128);  // the longer side gets the bucket, the aspect stays
    EXPECT_EQ(t1.height, 64);
    int made = art.rasterisations();
    art.Get("a/box.svg", 110);  // same bucket: no new rasterisation
    EXPECT_EQ(art.rasterisations(), made);
    auto t2 = art.Get("a/box.svg", 400);
    EXPECT_EQ(t2.width, 512);
    EXPECT_EQ(art.rasterisations(), made + 1);

    auto p1 = art.Get("a/pic.png", 10);
    auto p2 = art.Get("a/pic.png", 1000);
    EXPECT_EQ(p1.texture, p2.texture);
    EXPECT_EQ(p1.width, 8);
    EXPECT_EQ(p1.height, 4);
}

TEST_F(SdlArt, FirstSightIsExactAndAFrameOverBudgetKeepsItsArt) {
    harfriz_test::TempAssets assets;
    for (const char* name : {"a", "b", "c"})
        assets.Write(std::string("s/") + name + ".svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 50"><rect width="50" height="50"/></svg>)");
    ArtCache art(renderer_, false, size_t{64} * 1024);  // room for one 100 x 100 texture
    // Learning the shape costs no rasterisation; the first drawing is at the exact size.
    EXPECT_EQ(art.NaturalSize("s/a.svg").width, 50);
    EXPECT_EQ(art.rasterisations(), 0);
    ArtCache::Want want{100, 100, 100};
    for (int frame = 0; frame < 5; ++frame) {
        art.BeginFrame();
        for (const char* p : {"s/a.svg", "s/b.svg", "s/c.svg"}) {
            auto t = art.Get(p, want);
            EXPECT_EQ(t.width, 100) << p;
        }
    }
    // All three fit no budget together, yet each was rasterised once, not once per frame.
    EXPECT_EQ(art.rasterisations(), 3);
    EXPECT_EQ(art.mostRasterisationsOfOneArt(), 1);
    // Art that neither this frame nor the last one drew goes once the budget needs the room.
    art.BeginFrame();
    art.BeginFrame();
    art.Get("s/a.svg", ArtCache::Want{180, 180, 180});  // a new size, seen once: the 181 bucket
    EXPECT_EQ(art.bytes(), size_t{181} * 181 * 4);
}

TEST_F(SdlArt, MissingOrBrokenArtWarnsOncePerPath) {
    LogCapture log;
    harfriz_test::TempAssets assets;
    assets.Write("a/broken.svg", "this is not an svg");
    assets.Write("a/broken.png", "nor a png");
    ArtCache art(renderer_, false);
    for (int frame = 0; frame < 3; ++frame) {
        for (const char* p : {"a/none.svg", "a/broken.svg", "a/broken.png", "../escape.svg"}) {
            EXPECT_TRUE(art.NaturalSize(p).missing) << p;
            EXPECT_EQ(art.Get(p, 64).texture, nullptr) << p;
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

}  // namespace
