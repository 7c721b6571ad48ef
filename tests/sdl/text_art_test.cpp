// Fonts, text textures and art textures of the window back end, on a software renderer
// drawing into a plain surface (no window needed).
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/backend/sdl/ArtCache.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/FontTextMetrics.h"
#include "engine/backend/sdl/Painter.h"
#include "engine/backend/sdl/SvgImage.h"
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
    for (Uint32 cp : {0xFE8Eu, 0xFEE0u, 0xFEB3u, 0xFEE1u, 0xFB56u, 0xFB58u, 0xFB7Au, 0xFB8Au, 0xFB92u,
                      0xFB94u, 0xFBFCu, 0xFBFEu, 0xFBFFu, 0xFEF1u, 0xFEEFu, 0x06F1u, 0x06F9u})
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
    EXPECT_NEAR(metrics.LineWidth("Harfriz", "", 30.4f), metrics.LineWidth("Harfriz", "", 30) * 30.4f / 30,
                1e-3);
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
    const std::pair<float, int> cases[] = {{0, 16},    {16, 16},   {17, 23},   {23, 23},     {24, 32},
                                           {100, 128}, {129, 181}, {182, 256}, {1000, 1024}, {5000, 4096}};
    for (auto [px, bucket] : cases) EXPECT_EQ(ArtCache::Bucket(px), bucket) << px;
}

TEST_F(SdlArt, SvgRasterisedPerBucketPngOnce) {
    harfriz_test::TempAssets assets;
    assets.Write(
        "a/box.svg",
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

// Squares s/NAME.svg, 50 × 50 units.
void WriteSquares(const harfriz_test::TempAssets& assets, std::initializer_list<const char*> names) {
    for (const char* name : names)
        assets.Write(
            std::string("s/") + name + ".svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 50 50"><rect width="50" height="50"/></svg>)");
}

TEST_F(SdlArt, FirstSightIsExactAndAFrameOverBudgetKeepsItsArt) {
    harfriz_test::TempAssets assets;
    WriteSquares(assets, {"a", "b", "c"});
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
    // Art that neither this frame nor the last one drew goes down to the budget, which is
    // what is kept past what the current frame draws: here one of the three.
    art.BeginFrame();
    art.BeginFrame();
    art.Get("s/a.svg", ArtCache::Want{180, 180, 180});  // a new size, seen once: the 181 bucket
    EXPECT_EQ(art.bytes(), size_t{181} * 181 * 4 + size_t{100} * 100 * 4);
}

TEST_F(SdlArt, LeavingAScreenMakesRoomForTheNextPastTheBudget) {
    harfriz_test::TempAssets assets;
    WriteSquares(assets, {"a", "b", "c", "d"});
    const size_t one = size_t{100} * 100 * 4;
    ArtCache art(renderer_, false, one);
    ArtCache::Want want{100, 100, 100};
    for (int frame = 0; frame < 3; ++frame) {
        art.BeginFrame();
        art.Get("s/a.svg", want);
        art.Get("s/b.svg", want);
    }
    // The next screen's art takes the room of the one just left, though that was drawn in
    // the frame before: two screens are never held at once, only one and the budget.
    for (int frame = 0; frame < 3; ++frame) {
        art.BeginFrame();
        for (const char* p : {"s/c.svg", "s/d.svg"}) {
            EXPECT_NE(art.Get(p, want).texture, nullptr);
            EXPECT_LE(art.bytes(), 3 * one) << p;
        }
    }
    EXPECT_EQ(art.rasterisations(), 4);
}

TEST_F(SdlArt, ArtSwappedForOtherArtKeepsTheRestOfTheScreen) {
    harfriz_test::TempAssets assets;
    WriteSquares(assets, {"tree", "rustle", "ui"});
    const size_t one = size_t{100} * 100 * 4;
    ArtCache art(renderer_, false, one);
    ArtCache::Want want{100, 100, 100};
    // A tree drawn now at rest, now rustling (other art), under interface art drawn last:
    // the frames draw no more than two pieces, yet each one is made once.
    for (int frame = 0; frame < 8; ++frame) {
        art.BeginFrame();
        art.Get(frame % 2 ? "s/rustle.svg" : "s/tree.svg", want);
        art.Get("s/ui.svg", want);
    }
    EXPECT_EQ(art.rasterisations(), 3);
    EXPECT_EQ(art.remade(), 0);
    EXPECT_LE(art.bytes(), 3 * one);
}

// A drawing with a gradient and edges across every band boundary (`root`: more of its root's
// attributes).
std::string LargeSvg(int w, int h, const std::string& root = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" " + root +
           " viewBox=\"0 0 300 400\"><defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"0.3\" y2=\"1\">"
           "<stop offset=\"0\" stop-color=\"#2080f0\"/><stop offset=\"1\" stop-color=\"#f0e0a0\"/></linearGradient></defs>"
           "<rect width=\"300\" height=\"400\" fill=\"url(#g)\"/>"
           "<circle cx=\"150\" cy=\"200\" r=\"130\" fill=\"#c03060\" fill-opacity=\"0.6\"/>"
           "<path d=\"M0 100 L300 330 L300 345 L0 115 Z\" fill=\"#103010\"/></svg>";
}

// Every pixel of `t` drawn over black across the canvas of the software renderer `r`.
std::vector<Uint32> Drawn(SDL_Renderer* r, SDL_Surface* canvas, SDL_Texture* t) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderFlush(r);
    std::vector<Uint32> out;
    for (int y = 0; y < canvas->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch);
        out.insert(out.end(), row, row + canvas->w);
    }
    return out;
}

// How two drawings of the same art differ: pixels whose channels differ by more than a few
// levels. nanosvg steps along each edge in fixed point from where it starts, so a drawing
// rasterised from part way down places slanted edges a fraction of a pixel away from the
// whole drawing's: edge pixels differ (here about 0.25 % of them), and a band one row out of
// place moves every edge under it by more (here 1.1 %).
size_t PixelsApart(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t apart = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                         static_cast<int>((b[i] >> shift) & 0xFF)) > 3) {
                ++apart;
                break;
            }
    return apart;
}

TEST(SdlArtPixels, LargeArtInBandsAndSoftwareTintsMatchTheWholeDrawing) {
    const int w = 720, h = 960;  // large enough to be rasterised in bands
    harfriz_test::TempAssets assets;
    assets.Write("big.svg", LargeSvg(300, 400));
    // The reference: the drawing rasterised whole at its size, on a renderer of its own.
    const std::string whole = LargeSvg(w, h);
    SDL_Surface* ref =
        IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(whole.data(), static_cast<int>(whole.size())), 0, 0);
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->w, w);
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_NE(r, nullptr);
    SDL_Texture* refTex = SDL_CreateTextureFromSurface(r, ref);
    SDL_Texture* tintedRef = SDL_CreateTextureFromSurface(r, ref);
    SDL_SetTextureColorMod(tintedRef, 128, 255, 64);
    const std::vector<Uint32> plain = Drawn(r, canvas, refTex);

    // Both kinds of cache (textures read back on the software one, uploads on the other).
    for (bool software : {true, false}) {
        ArtCache art(r, software);
        ArtCache::Want want{static_cast<float>(h), w, h};
        auto t = art.Get("big.svg", want);
        ASSERT_NE(t.texture, nullptr);
        EXPECT_EQ(art.mostRasterisationsOfOneArt(), 1);
        const size_t few = static_cast<size_t>(w) * h / 200;
        EXPECT_LT(PixelsApart(Drawn(r, canvas, t.texture), plain), few) << "software " << software;
        if (!software) continue;
        // A tint that changes every frame (a fade) is left to colour modulation...
        for (int frame = 1; frame <= 3; ++frame) {
            art.BeginFrame();
            want.tint = Color(1, 1, 1, frame / 4.0f);
            EXPECT_FALSE(art.Get("big.svg", want).tintBaked);
        }
        // ...one asked for again is baked from the texture's own pixels, as a colour-modulated
        // draw shows it.
        want.tint = Color(128 / 255.0f, 1, 64 / 255.0f, 1);
        EXPECT_FALSE(art.Get("big.svg", want).tintBaked);
        auto tinted = art.Get("big.svg", want);
        EXPECT_TRUE(tinted.tintBaked);
        EXPECT_EQ(art.bytes(), size_t{2} * w * h * 4);  // the art and one tinted copy
        EXPECT_LT(PixelsApart(Drawn(r, canvas, tinted.texture), Drawn(r, canvas, tintedRef)), few);
        EXPECT_EQ(art.mostRasterisationsOfOneArt(), 1);
    }
    SDL_DestroyTexture(refTex);
    SDL_DestroyTexture(tintedRef);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(ref);
}

// SDL_image's own rasterisation of `doc` (its copy of nanosvg, parsing every time), the
// reference our one parse is held to.
SDL_Surface* ImageRasterised(const std::string& doc) {
    return IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(doc.data(), static_cast<int>(doc.size())), 0, 0);
}

TEST(SdlArtPixels, OneParseServesEveryBandSizeAndCropAsSdlImageDrewThem) {
    // Stretched to another aspect than the drawing's 3:4, and large enough for bands.
    const int w = 960, h = 720;
    harfriz_test::TempAssets assets;
    assets.Write("big.svg", LargeSvg(300, 400));
    SDL_Surface* ref = ImageRasterised(LargeSvg(w, h, "preserveAspectRatio=\"none\""));
    ASSERT_NE(ref, nullptr);
    ASSERT_EQ(ref->w, w);
    // The crop's reference: its part of the stretched drawing.
    const SDL_Rect part{240, 180, 480, 360};
    SDL_Surface* refPart = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, ref->format->format);
    SDL_SetSurfaceBlendMode(ref, SDL_BLENDMODE_NONE);
    SDL_Rect from = part;
    ASSERT_EQ(SDL_BlitSurface(ref, &from, refPart, nullptr), 0);

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_NE(r, nullptr);
    SDL_Texture* refTex = SDL_CreateTextureFromSurface(r, ref);
    SDL_Texture* refPartTex = SDL_CreateTextureFromSurface(r, refPart);
    SDL_SetTextureScaleMode(refPartTex, SDL_ScaleModeLinear);  // drawn at twice its size, as the art is
    const std::vector<Uint32> whole = Drawn(r, canvas, refTex), cropped = Drawn(r, canvas, refPartTex);
    const size_t few = static_cast<size_t>(w) * h / 200;

    // Into a texture's own memory (software) and into a surface uploaded after (accelerated).
    for (bool software : {true, false}) {
        ArtCache art(r, software);
        auto banded = art.Get("big.svg", ArtCache::Want{static_cast<float>(w), w, h});
        ASSERT_NE(banded.texture, nullptr);
        EXPECT_LT(PixelsApart(Drawn(r, canvas, banded.texture), whole), few) << "software " << software;
        EXPECT_EQ(art.Get("big.svg", 100).height, 128);
        EXPECT_EQ(art.Get("big.svg", 400).height, 512);
        ArtCache::Want crop{static_cast<float>(w), w, h};
        crop.cropX = part.x, crop.cropY = part.y, crop.cropW = part.w, crop.cropH = part.h;
        auto piece = art.Get("big.svg", crop);
        ASSERT_NE(piece.texture, nullptr);
        EXPECT_EQ(piece.width, part.w);
        EXPECT_LT(PixelsApart(Drawn(r, canvas, piece.texture), cropped), few) << "software " << software;
        EXPECT_EQ(art.rasterisations(), 4);
        EXPECT_EQ(art.parses(), 1);
    }
    SDL_DestroyTexture(refTex);
    SDL_DestroyTexture(refPartTex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(canvas);
    SDL_FreeSurface(refPart);
    SDL_FreeSurface(ref);
}

TEST_F(SdlArt, ADocumentIsParsedOnceToLearnItsSizeAndOnceWhenItFails) {
    LogCapture log;
    harfriz_test::TempAssets assets;
    // A size in millimetres is learnt from the parse, which is then kept for rasterising.
    const std::string mm =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20mm" height="10mm" viewBox="0 0 20 10"><rect width="20" height="10" fill="#08f"/></svg>)";
    assets.Write("a/mm.svg", mm);
    // Its root only in a comment: sized by its text, yet nothing to parse.
    assets.Write("a/broken.svg",
                 "<!-- <svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"> -->");
    assets.Write("a/none.svg", "not a drawing at all");
    ArtCache art(renderer_, false);
    const auto& nat = art.NaturalSize("a/mm.svg");
    SDL_Surface* ref = ImageRasterised(mm);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(nat.width, ref->w);  // 20 mm at 96 to the inch: 75.6, rounded up as SDL_image does
    EXPECT_EQ(nat.height, ref->h);
    SDL_FreeSurface(ref);
    EXPECT_EQ(art.parses(), 1);
    EXPECT_EQ(art.rasterisations(), 0);
    EXPECT_EQ(art.Get("a/mm.svg", 100).width, 128);
    EXPECT_EQ(art.Get("a/mm.svg", 300).width, 362);
    EXPECT_EQ(art.parses(), 1);
    EXPECT_EQ(art.rasterisations(), 2);

    // Broken art draws the placeholder after one parse, with one warning.
    for (const char* broken : {"a/broken.svg", "a/none.svg"}) {
        const int parsed = art.parses(), warned = log.Count(LogLevel::Warning);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(art.Get(broken, 64).texture, nullptr) << broken;
        EXPECT_EQ(art.parses(), parsed + 1) << broken;
        EXPECT_EQ(log.Count(LogLevel::Warning), warned + 1) << broken;
    }
}

TEST(SdlArtPixels, AGradientOfOneStopFillsWithItsColour) {
    // nanosvg as SDL_image ships it read 255 stops past the only one (garbage colours, and a
    // heap overflow under the address sanitizer).
    auto doc = svg::Image::Parse(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><defs><linearGradient id="g">)svg"
        R"svg(<stop offset="0.5" stop-color="#2080f0"/></linearGradient></defs>)svg"
        R"svg(<rect width="8" height="8" fill="url(#g)"/></svg>)svg");
    ASSERT_NE(doc, nullptr);
    std::vector<Uint8> rgba(8 * 8 * 4);
    ASSERT_TRUE(doc->Rasterise(doc->Stretched(8, 8), rgba.data(), 8, 8, 8 * 4));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const std::vector<int> px(rgba.begin() + static_cast<long>(i),
                                  rgba.begin() + static_cast<long>(i) + 4);
        ASSERT_EQ(px, (std::vector<int>{0x20, 0x80, 0xF0, 0xFF})) << "pixel " << i / 4;
    }
}

TEST(SdlArtPixels, ABandDrawsTheStrokesOfShapesOutsideItsRows) {
    // The line's own bounds end above the band at row 45; its stroke (and the circle's) reach
    // into it, the rect below lies wholly outside and is skipped.
    auto doc = svg::Image::Parse(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)svg"
        R"svg(<path d="M10 40 L90 40" stroke="#f00" stroke-width="20" fill="none"/>)svg"
        R"svg(<circle cx="50" cy="30" r="10" fill="none" stroke="#00f" stroke-width="20"/>)svg"
        R"svg(<rect y="80" width="100" height="20" fill="#0f0"/></svg>)svg");
    ASSERT_NE(doc, nullptr);
    std::vector<Uint8> whole(100 * 100 * 4), band(100 * 10 * 4);
    ASSERT_TRUE(doc->Rasterise(doc->Stretched(100, 100), whole.data(), 100, 100, 400));
    svg::Placement at = doc->Stretched(100, 100);
    at.ty -= 45;
    ASSERT_TRUE(doc->Rasterise(at, band.data(), 100, 10, 400));
    auto px = [](const std::vector<Uint8>& p, int x, int y) {
        return std::vector<int>(p.begin() + (y * 100 + x) * 4, p.begin() + (y * 100 + x) * 4 + 4);
    };
    // Row 47: the line's red stroke, and the circle's blue one over it; row 53: nothing.
    EXPECT_EQ(px(band, 20, 2), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(px(band, 50, 2), (std::vector<int>{0, 0, 255, 255}));
    EXPECT_EQ(px(band, 20, 8)[3], 0);
    for (int x : {20, 50}) EXPECT_EQ(px(band, x, 2), px(whole, x, 47)) << x;
}

TEST_F(SdlArt, NineSlicesMeetWithoutASeamAtAnyFractionalPlace) {
    // Opaque white art: a seam between two pieces shows as a column or row of black.
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 40, 20);
    std::vector<Uint32> white(40 * 20, 0xFFFFFFFFu);
    SDL_UpdateTexture(t, nullptr, white.data(), 40 * 4);
    Painter painter(renderer_);
    for (float x0 : {10.0f, 10.3f, 10.5f, 10.8f})
        for (float width : {100.0f, 100.4f, 133.7f, 57.5f}) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            painter.Begin(256, 256);
            const float y0 = 50.6f, y1 = 90.3f;
            const Quad q{{x0, y0}, {x0 + width, y0}, {x0 + width, y1}, {x0, y1}};
            // Borders of 8.3 and 11.6 screen pixels, as a pill at some scale has them.
            painter.Sliced(t, 40, 20, 8, 6, 8, 6, q, 8.3f / width, 1 - 11.6f / width, 7.7f / (y1 - y0),
                           1 - 6.2f / (y1 - y0), Color::White());
            painter.Finish(false);
            int gaps = 0;
            for (int y = 256 - static_cast<int>(y1) + 1; y < 256 - static_cast<int>(y0) - 1; ++y)
                for (int x = static_cast<int>(x0) + 1; x < static_cast<int>(x0 + width) - 1; ++x) {
                    Uint32 px = static_cast<Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
                    if ((px & 0xFF) < 250) ++gaps;
                }
            EXPECT_EQ(gaps, 0) << "at " << x0 << ", " << width << " wide";
        }
    SDL_DestroyTexture(t);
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
