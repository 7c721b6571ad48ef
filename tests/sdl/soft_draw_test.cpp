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
