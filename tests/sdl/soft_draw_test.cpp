// The software renderer's own blending: the same as SDL's SDL_BLENDMODE_BLEND (within
// SDL's own rounding), and the same pixel by pixel whichever path (eight, four or one pixel at
// a time) a pixel of a span goes through, so a span cut anywhere by a clip blends alike.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "engine/backend/sdl/SoftDraw.h"

using namespace engine::sdl;

namespace {

std::vector<Uint32> RandomPixels(std::mt19937& rng, size_t n) {
    std::vector<Uint32> px(n);
    for (size_t i = 0; i < n; ++i) {
        px[i] = rng();
        // Runs of clear and of opaque pixels, as art has, besides partly clear ones.
        if ((i / 9) % 4 == 0) px[i] &= 0x00FFFFFFu;
        if ((i / 9) % 4 == 1) px[i] |= 0xFF000000u;
    }
    return px;
}

int MostChannelGap(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return most;
}

}  // namespace

TEST(SoftDraw, BlendsAsSdlDoes) {
    std::mt19937 rng(4);
    constexpr int kW = 61, kH = 7;
    const std::vector<Uint32> src = RandomPixels(rng, kW * kH), under = RandomPixels(rng, kW * kH);
    for (Uint8 alpha : {Uint8{255}, Uint8{150}}) {
        std::vector<Uint32> ours = under, theirs = under, art = src;
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(art.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* d =
            SDL_CreateRGBSurfaceWithFormatFrom(theirs.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(s, alpha);
        ASSERT_EQ(SDL_BlitSurface(s, nullptr, d, nullptr), 0);
        SDL_FreeSurface(s);
        SDL_FreeSurface(d);
        for (int y = 0; y < kH; ++y) BlendSpan(ours.data() + y * kW, src.data() + y * kW, kW, alpha);
        int most = 0;
        for (size_t i = 0; i < ours.size(); ++i) most = std::max(most, MostChannelGap(ours[i], theirs[i]));
        // SDL's blitter shifts by 8 bits where this rounds a division by 255.
        EXPECT_LE(most, 3) << "alpha " << int{alpha};
    }
}

TEST(SoftDraw, AnyCutOfASpanBlendsEachPixelAlike) {
    std::mt19937 rng(9);
    constexpr int kN = 150;
    const std::vector<Uint32> src = RandomPixels(rng, kN), under = RandomPixels(rng, kN);
    for (unsigned alpha : {255u, 90u}) {
        std::vector<Uint32> whole = under;
        BlendSpan(whole.data(), src.data(), kN, alpha);
        for (int start : {0, 1, 3, 5, 8, 13}) {
            for (int length : {1, 3, 4, 7, 8, 9, 17, 31, 64}) {
                std::vector<Uint32> cut = under;
                BlendSpan(cut.data() + start, src.data() + start, length, alpha);
                for (int i = start; i < start + length; ++i)
                    ASSERT_EQ(cut[static_cast<size_t>(i)], whole[static_cast<size_t>(i)])
                        << "alpha " << alpha << ", span from " << start << " of " << length << ", pixel "
                        << i;
                EXPECT_EQ(cut[static_cast<size_t>(start + length)],
                          under[static_cast<size_t>(start + length)]);
            }
        }
    }
}

namespace {

// The scaled copy under test, drawn whole or within `clip`, over `under` (kW x kH).
std::vector<Uint32> Scaled(const std::vector<Uint32>& under, int w, int h, const std::vector<Uint32>& art,
                           int artW, const SDL_Rect& from, const SDL_Rect& to, SDL_Color color,
                           const SDL_Rect& clip) {
    std::vector<Uint32> out = under;
    SDL_Surface* d =
        SDL_CreateRGBSurfaceWithFormatFrom(out.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    const RasterSource src{art.data(), artW * 4, artW, static_cast<int>(art.size()) / artW};
    ScaledCopy(d, clip, to, src, from, color, true);
    SDL_FreeSurface(d);
    return out;
}

}  // namespace

// Against SDL's software renderer copying a linear-scaled streaming texture, as the game draws.
TEST(SoftDraw, ScaledCopyLooksAsSdlsLinearScaling) {
    std::mt19937 rng(21);
    constexpr int kW = 120, kH = 90, kArtW = 40, kArtH = 30;
    // Smooth art with a clear border, as glows and shadows are: random texels would measure
    // only the two rounding steps.
    std::vector<Uint32> art(kArtW * kArtH);
    for (int y = 0; y < kArtH; ++y)
        for (int x = 0; x < kArtW; ++x) {
            const auto a = static_cast<Uint32>(
                std::max(0, 255 - 12 * (std::abs(2 * x - kArtW) + std::abs(2 * y - kArtH)) / 4));
            art[static_cast<size_t>(y * kArtW + x)] = a << 24 | (rng() & 0x00FFFFFFu);
        }
    const std::vector<Uint32> under = RandomPixels(rng, kW * kH);
    struct Case {
        SDL_Rect from, to;
        SDL_Color color;
    };
    const Case cases[] = {
        {{0, 0, kArtW, kArtH}, {7, 5, 97, 71}, {255, 255, 255, 255}},    // up
        {{0, 0, kArtW, kArtH}, {-9, 11, 23, 17}, {255, 255, 255, 150}},  // down, off the left
        {{5, 3, 20, 18}, {30, 20, 77, 61}, {200, 120, 255, 200}},        // part of the art, tinted
    };
    for (const Case& k : cases) {
        std::vector<Uint32> theirs = under;
        SDL_Surface* d =
            SDL_CreateRGBSurfaceWithFormatFrom(theirs.data(), kW, kH, 32, kW * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(d);
        ASSERT_NE(r, nullptr);
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kArtW, kArtH);
        ASSERT_NE(t, nullptr);
        SDL_UpdateTexture(t, nullptr, art.data(), kArtW * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, k.color.r, k.color.g, k.color.b);
        SDL_SetTextureAlphaMod(t, k.color.a);
        ASSERT_EQ(SDL_RenderCopy(r, t, &k.from, &k.to), 0);
        SDL_RenderPresent(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(d);
        const std::vector<Uint32> ours =
            Scaled(under, kW, kH, art, kArtW, k.from, k.to, k.color, {0, 0, kW, kH});
        int most = 0;
        long sum = 0, count = 0;
        for (int y = std::max(0, k.to.y); y < std::min(kH, k.to.y + k.to.h); ++y)
            for (int x = std::max(0, k.to.x); x < std::min(kW, k.to.x + k.to.w); ++x) {
                const auto i = static_cast<size_t>(y * kW + x);
                sum += MostChannelGap(ours[i], theirs[i]), ++count;
            }
        for (size_t i = 0; i < ours.size(); ++i) most = std::max(most, MostChannelGap(ours[i], theirs[i]));
        // SDL weighs its taps in 1/128 and truncates, and tints and blends with its own rounding;
        // here taps weigh 1/256, rounded. Sampled half a pixel off, texels this varied would
        // differ by tens of levels on average.
        EXPECT_LT(static_cast<double>(sum) / static_cast<double>(count), 3.0);
        EXPECT_LE(most, 5) << "to " << k.to.x << "," << k.to.y << " " << k.to.w << "x" << k.to.h;
    }
}

TEST(SoftDraw, AnyClipOfAScaledCopySetsThePixelsTheWholeOneDoes) {
    std::mt19937 rng(5);
    constexpr int kW = 90, kH = 70, kArtW = 13, kArtH = 11;
    const std::vector<Uint32> art = RandomPixels(rng, kArtW * kArtH), under = RandomPixels(rng, kW * kH);
    const SDL_Rect from{0, 0, kArtW, kArtH}, to{4, 3, 77, 59};
    const SDL_Color tint{230, 255, 180, 210};
    const std::vector<Uint32> whole = Scaled(under, kW, kH, art, kArtW, from, to, tint, {0, 0, kW, kH});
    for (const SDL_Rect& clip :
         {SDL_Rect{0, 0, 9, 9}, SDL_Rect{33, 17, 1, 40}, SDL_Rect{50, 40, 40, 30}, SDL_Rect{5, 30, 80, 3}}) {
        const std::vector<Uint32> cut = Scaled(under, kW, kH, art, kArtW, from, to, tint, clip);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                const auto i = static_cast<size_t>(y * kW + x);
                ASSERT_EQ(cut[i], inside ? whole[i] : under[i])
                    << "clip at " << clip.x << "," << clip.y << ", pixel " << x << "," << y;
            }
    }
}

// Round art passes over the pixels that sample outside its ring only if none of them would
// have shown: a turned ring of rays, at several sizes, angles and places (some off the clip),
// tinted or not, sets every pixel as the draw that reads every texel.
TEST(SoftDraw, TurnedRoundArtSkipsOnlyClearPixels) {
    std::mt19937 rng(41);
    constexpr int kW = 150, kH = 130, kArt = 48;
    std::vector<Uint32> art(kArt * kArt);
    for (int y = 0; y < kArt; ++y)
        for (int x = 0; x < kArt; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - kArt / 2.0f,
                        dy = static_cast<float>(y) + 0.5f - kArt / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool ray = r > 9 && r < 21 && std::fmod(std::atan2(dy, dx) + 7.0f, 0.5f) < 0.2f;
            art[static_cast<size_t>(y * kArt + x)] =
                (ray ? (rng() | 0x10000000u) : 0) & (ray ? ~0u : 0x00FFFFFFu);
        }
    RasterSource plain{art.data(), kArt * 4, kArt, kArt};
    RasterSource round = plain;
    round.ring = RingOf(plain);
    ASSERT_GT(round.ring.inner, 8.0f);
    ASSERT_LT(round.ring.outer, 22.0f);
    const std::vector<Uint32> under = RandomPixels(rng, kW * kH);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    struct Case {
        float cx, cy, size, angle;
        SDL_Color tint;
    };
    const Case cases[] = {
        {75.3f, 64.8f, 48, 0.31f, {255, 255, 255, 255}}, {40.5f, 50.2f, 30.7f, 2.2f, {255, 255, 255, 255}},
        {70, 70, 110, -0.9f, {250, 180, 90, 200}},       {5, 120, 80, 1.1f, {255, 255, 255, 140}},
        {140, 10, 61, 4.0f, {255, 255, 255, 255}},       {75, 65, 90, 0, {255, 255, 255, 255}},
    };
    for (const Case& k : cases) {
        std::vector<Uint32> out[2] = {under, under};
        for (int m = 0; m < 2; ++m) {
            SDL_Surface* d = SDL_CreateRGBSurfaceWithFormatFrom(out[m].data(), kW, kH, 32, kW * 4,
                                                                SDL_PIXELFORMAT_ARGB8888);
            SDL_Vertex v[4];
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            const float c = std::cos(k.angle) * k.size / 2, s = std::sin(k.angle) * k.size / 2;
            for (int i = 0; i < 4; ++i) {
                v[i].position = {k.cx + corners[i][0] * c - corners[i][1] * s,
                                 k.cy + corners[i][0] * s + corners[i][1] * c};
                v[i].tex_coord = {(corners[i][0] + 1) / 2, (corners[i][1] + 1) / 2};
                v[i].color = k.tint;
            }
            RasterTriangles(d, {0, 0, kW, kH}, m ? &round : &plain, k.tint, v, indices, 6);
            SDL_FreeSurface(d);
        }
        for (size_t i = 0; i < out[0].size(); ++i)
            ASSERT_EQ(out[1][i], out[0][i]) << "size " << k.size << " at " << k.cx << "," << k.cy
                                            << ": pixel " << i % kW << "," << i / kW;
    }
}
