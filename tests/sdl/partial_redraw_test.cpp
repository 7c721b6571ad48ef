// The painter's partial redraw: frames recorded into a software renderer whose surface keeps
// the last frame must come out pixel for pixel as the same frames drawn whole. Random scenes
// of moving, appearing and vanishing draws of every kind (unscaled and scaled copies, flips,
// tints, turned quads, triangles, fills, outlines, clipped groups) are drawn both ways, with
// streaming textures (which the painter rasterises turned art from itself, as the game's art
// is on this renderer) and static ones (which SDL draws).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/Painter.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// The surfaces, the backdrop art and the pixel counts all use this size: 160 * 240 = 38,400 pixels
// for a whole frame.
constexpr int kW = 160, kH = 240;

// One renderer over its own surface, with its own copies of the scene's textures.
struct Canvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Painter painter{renderer, surface};
    std::vector<SDL_Texture*> textures;
    Canvas() {
        SDL_SetRenderDrawColor(renderer, 90, 20, 200, 255);  // not what any frame draws
        SDL_RenderClear(renderer);
    }
    ~Canvas() {
        for (SDL_Texture* t : textures) DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// An SDL texture belongs to one renderer, so the pixels are kept here in plain memory and uploaded
// once for each canvas.
struct Art {
    int w, h;
    std::vector<Uint32> pixels;
    bool opaque;
};

Art MakeArt(std::mt19937& rng, int w, int h, bool opaque) {
    Art a{w, h, std::vector<Uint32>(static_cast<size_t>(w) * h), opaque};
    std::uniform_int_distribution<Uint32> any;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 alpha =
                opaque ? 255u : static_cast<Uint32>((x * 255 / std::max(1, w - 1)) ^ (y * 37 % 256));
            if (!opaque && (x + y) % 7 == 0) alpha = 0;
            a.pixels[static_cast<size_t>(y) * w + x] = (alpha << 24) | (any(rng) & 0xFFFFFFu);
        }
    return a;
}

SDL_Texture* Upload(SDL_Renderer* r, const Art& a, bool streaming = true) {
    SDL_Texture* t =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                          streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, a.w, a.h);
    SDL_UpdateTexture(t, nullptr, a.pixels.data(), a.w * 4);
    if (a.opaque) MarkOpaque(t);
    return t;
}

// A draw of the scene; its kind decides which painter call it makes.
struct Item {
    // RandomItem picks a kind by number from 0 to 7, so a kind added here is never drawn until
    // that range is widened too.
    enum Kind { Sprite, Scaled, Flipped, Turned, Sliced, FillBox, Pie, Outline } kind;
    // This indexes both Scene::art and Canvas::textures, which must therefore stay in the same
    // order. Entry 0 is the backdrop.
    int texture = 0;
    float x = 0, y = 0, w = 0, h = 0, turn = 0;
    Color tint = Color::White();
    bool clipped = false;
    bool shown = true;
};

struct Scene {
    std::vector<Art> art;
    std::vector<Item> items;
    bool backdrop = true;  // an opaque full-screen texture; else a clear
    Color clear{0.2f, 0.3f, 0.4f, 1};
};

Quad Box(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

void Record(const Scene& s, Canvas& c) {
    Painter& p = c.painter;
    p.Begin(kW, kH);
    if (s.backdrop)
        p.Image(c.textures[0], kW, kH, {0, 0, kW, kH}, Box(0, 0, kW, kH), Color::White());
    else
        p.Clear(s.clear);
    for (const Item& it : s.items) {
        if (!it.shown) continue;
        const Art& a = s.art[static_cast<size_t>(it.texture)];
        SDL_Texture* t = c.textures[static_cast<size_t>(it.texture)];
        const TexRect whole{0, 0, static_cast<float>(a.w), static_cast<float>(a.h)};
        if (it.clipped) p.Clip(Rect{30, 40, 70, 90});
        switch (it.kind) {
            case Item::Sprite:
                p.Image(t, a.w, a.h, whole, Box(it.x, it.y, a.w, a.h), it.tint);
                break;
            case Item::Scaled:
                p.Image(t, a.w, a.h, {2, 3, a.w - 4.0f, a.h - 5.0f}, Box(it.x, it.y, it.w, it.h), it.tint);
                break;
            case Item::Flipped: {
                Quad q = Box(it.x, it.y, it.w, it.h);
                std::swap(q.bl, q.br);
                std::swap(q.tl, q.tr);
                p.Image(t, a.w, a.h, whole, q, it.tint);
                break;
            }
            case Item::Turned: {
                const Vector2 u{std::cos(it.turn) * it.w, std::sin(it.turn) * it.w};
                const Vector2 v{-std::sin(it.turn) * it.h, std::cos(it.turn) * it.h};
                const Vector2 o{it.x, it.y};
                p.Image(t, a.w, a.h, whole, {o, o + u, o + u + v, o + v}, it.tint);
                break;
            }
            case Item::Sliced:
                p.Sliced(t, a.w, a.h, 5, 4, 5, 4, Box(it.x, it.y, it.w, it.h), 6 / it.w, 1 - 6 / it.w,
                         5 / it.h, 1 - 5 / it.h, it.tint);
                break;
            case Item::FillBox:
                p.Fill(Box(it.x, it.y, it.w, it.h), it.tint);
                break;
            case Item::Pie:
                p.Pie(t, a.w, a.h, whole, Box(it.x, it.y, it.w, it.h), 0.5f, 0.5f, 0, it.turn, it.tint);
                break;
            case Item::Outline:
                p.Outline(Box(it.x, it.y, it.w, it.h), it.tint);
                break;
        }
        if (it.clipped) p.Clip(std::nullopt);
    }
}

// The first differing pixel, or -1.
long FirstDifference(SDL_Surface* a, SDL_Surface* b) {
    // Rows are found through each surface's own pitch, in bytes, since a row may be longer than
    // its pixels. The result packs the position as y * kW + x, so 325 means pixel (5, 2). Pixel 0
    // is a valid answer, which is why "none" is -1.
    for (int y = 0; y < kH; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < kW; ++x)
            if (ra[x] != rb[x]) return static_cast<long>(y) * kW + x;
    }
    return -1;
}

// Records the scene on both canvases and draws it, in part on `partial` and whole on `whole`;
// `differs` is the first pixel where they differ, or -1.
FrameDrawn DrawBoth(const Scene& s, Canvas& partial, Canvas& whole, long& differs) {
    Record(s, partial);
    Record(s, whole);
    const FrameDrawn p = partial.painter.Finish(true);
    whole.painter.Finish(false);
    differs = FirstDifference(partial.surface, whole.surface);
    return p;
}

// Every choice comes from the passed generator, so a seed replays the same scene, and adding or
// moving a draw from rng changes everything after it. At least two textures are needed, as index 0
// is kept for the backdrop.
Item RandomItem(std::mt19937& rng, int textures) {
    // Positions run past the canvas on purpose: x from -20 to 170 on a width of 160, so that some
    // items are cut by an edge or lie wholly outside.
    std::uniform_real_distribution<float> pos(-20, 170), size(6, 90), unit(0, 1);
    Item it;
    it.kind = static_cast<Item::Kind>(std::uniform_int_distribution<int>(0, 7)(rng));
    it.texture = std::uniform_int_distribution<int>(1, textures - 1)(rng);
    it.x = pos(rng), it.y = pos(rng) * 1.4f, it.w = size(rng), it.h = size(rng), it.turn = unit(rng) * 6;
    // Whole pixels now and then, as laid-out art often lands.
    if (unit(rng) < 0.4f) it.x = std::round(it.x), it.y = std::round(it.y);
    if (unit(rng) < 0.3f) it.tint = {unit(rng), unit(rng), 1, 0.3f + 0.7f * unit(rng)};
    if (it.kind == Item::FillBox) it.tint.a = unit(rng) < 0.5f ? 1 : 0.5f;
    it.clipped = unit(rng) < 0.2f;
    return it;
}

// Small changes from frame to frame: a few draws move, fade, appear or go, as in play.
void Step(Scene& s, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0, 1), nudge(-3, 3);
    if (unit(rng) < 0.2f) return;  // an unchanged frame
    for (Item& it : s.items) {
        const float r = unit(rng);
        if (r < 0.12f) {
            it.x += nudge(rng), it.y += nudge(rng) * 2;
        } else if (r < 0.15f) {
            it.shown = !it.shown;
        } else if (r < 0.17f) {
            it.tint.a = 0.2f + 0.8f * unit(rng);
        } else if (r < 0.18f) {
            it.turn += 0.3f;
        }
    }
    if (unit(rng) < 0.1f)
        s.items.insert(s.items.begin() + static_cast<long>(rng() % (s.items.size() + 1)),
                       RandomItem(rng, static_cast<int>(s.art.size())));
    if (unit(rng) < 0.1f && !s.items.empty())
        s.items.erase(s.items.begin() + static_cast<long>(rng() % s.items.size()));
}

}  // namespace

TEST(PartialRedraw, EveryFrameMatchesTheSameFrameDrawnWhole) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        Scene scene;
        scene.backdrop = seed % 3 != 0;
        scene.art.push_back(MakeArt(rng, kW, kH, true));
        for (int i = 0; i < 6; ++i) {
            const int w = 8 + static_cast<int>(rng() % 40), h = 8 + static_cast<int>(rng() % 40);
            scene.art.push_back(MakeArt(rng, w, h, i % 3 == 0));
        }
        // The last scene adds a burst of specks in one corner, so a frame changes in more
        // places than are merged one by one.
        const bool burst = seed == 6;
        for (int i = 0; i < 24; ++i)
            scene.items.push_back(RandomItem(rng, static_cast<int>(scene.art.size())));
        for (int i = 0; burst && i < 1500; ++i) {
            Item speck = RandomItem(rng, static_cast<int>(scene.art.size()));
            speck.kind = i % 3 == 0 ? Item::FillBox : i % 3 == 1 ? Item::Scaled : Item::Turned;
            speck.x = 10 + static_cast<float>(rng() % 600) / 10,
            speck.y = 150 + static_cast<float>(rng() % 600) / 10;
            speck.w = 2 + static_cast<float>(rng() % 4), speck.h = 2 + static_cast<float>(rng() % 4);
            speck.clipped = false;
            scene.items.push_back(speck);
        }
        const bool streaming = seed % 2 == 1;
        Canvas partial, whole;
        for (const Art& a : scene.art) {
            partial.textures.push_back(Upload(partial.renderer, a, streaming));
            whole.textures.push_back(Upload(whole.renderer, a, streaming));
        }
        long redrawn = 0, screens = 0;
        for (int frame = 0; frame < 80; ++frame) {
            if (frame % 25 == 24) {
                // Art let go and made anew: the new texture may take the old one's address.
                const int k = 1 + frame % 6;
                scene.art[static_cast<size_t>(k)] = MakeArt(rng, scene.art[static_cast<size_t>(k)].w,
                                                            scene.art[static_cast<size_t>(k)].h, false);
                for (Canvas* c : {&partial, &whole}) {
                    DestroyTexture(c->textures[static_cast<size_t>(k)]);
                    c->textures[static_cast<size_t>(k)] =
                        Upload(c->renderer, scene.art[static_cast<size_t>(k)], streaming);
                }
            }
            Step(scene, rng);
            long at = -1;
            const FrameDrawn p = DrawBoth(scene, partial, whole, at);
            ASSERT_EQ(at, -1) << "seed " << seed << ", frame " << frame << ": pixel (" << at % kW << ", "
                              << at / kW << ") differs";
            if (frame > 0) redrawn += p.pixels, screens += long{kW} * kH;
        }
        // Small changes redraw a part of the screen, not all of it.
        EXPECT_LT(redrawn, screens * 3 / 4) << "seed " << seed;
    }
}

TEST(PartialRedraw, RedrawsOnlyWhatMovedAndNothingForAnUnchangedFrame) {
    std::mt19937 rng(3);
    Scene scene;
    scene.art.push_back(MakeArt(rng, kW, kH, true));
    scene.art.push_back(MakeArt(rng, 20, 20, false));
    Item tile;
    tile.kind = Item::Sprite;
    tile.texture = 1;
    tile.x = 40, tile.y = 60;
    scene.items.push_back(tile);
    Canvas c;
    for (const Art& a : scene.art) c.textures.push_back(Upload(c.renderer, a));

    Record(scene, c);
    EXPECT_TRUE(c.painter.Finish(true).whole);  // nothing to build on yet
    Record(scene, c);
    FrameDrawn same = c.painter.Finish(true);
    EXPECT_FALSE(same.whole);
    EXPECT_TRUE(same.unchanged);
    EXPECT_EQ(same.pixels, 0);
    EXPECT_EQ(same.draws, 0);
    scene.items[0].y -= 5;
    Record(scene, c);
    FrameDrawn moved = c.painter.Finish(true);
    EXPECT_FALSE(moved.whole);
    EXPECT_FALSE(moved.unchanged);
    EXPECT_GE(moved.pixels, 20 * 25);  // the old place and the new
    EXPECT_LE(moved.pixels, 24 * 29 + 64 * 64);
    c.painter.ForgetLastFrame();
    Record(scene, c);
    EXPECT_TRUE(c.painter.Finish(true).whole);
    Record(scene, c);
    EXPECT_TRUE(c.painter.Finish(false).whole);
    // A target that keeps the last frame but is not redrawn in parts: the same frame draws
    // nothing, a changed one all of it.
    Record(scene, c);
    EXPECT_TRUE(c.painter.Finish(true, false).unchanged);
    scene.items[0].x += 3;
    Record(scene, c);
    EXPECT_TRUE(c.painter.Finish(true, false).whole);
}

// Still turned art and a scaled pointer pulsing over it, in front of a backdrop: the frames
// redraw around the pointer and what it overlaps, not the turned art whole, and every pixel is
// as a whole redraw gives it. A texture let go redraws only where it was drawn.
TEST(PartialRedraw, TurnedArtIsRedrawnOnlyWhereItChanged) {
    std::mt19937 rng(11);
    Scene scene;
    scene.art.push_back(MakeArt(rng, kW, kH, true));
    scene.art.push_back(MakeArt(rng, 60, 60, false));
    scene.art.push_back(MakeArt(rng, 16, 16, false));
    scene.art.push_back(MakeArt(rng, 10, 10, false));
    Item sun;
    sun.kind = Item::Turned;
    sun.texture = 1;
    sun.x = 70, sun.y = 60, sun.w = 80, sun.h = 80, sun.turn = 0.4f;
    Item pointer;
    pointer.kind = Item::Scaled;
    pointer.texture = 2;
    pointer.x = 85.5f, pointer.y = 110.25f;
    Item speck;
    speck.kind = Item::Sprite;
    speck.texture = 3;
    speck.x = 10, speck.y = 200;
    scene.items = {sun, pointer, speck};
    Canvas partial, whole;
    for (const Art& a : scene.art) {
        partial.textures.push_back(Upload(partial.renderer, a));
        whole.textures.push_back(Upload(whole.renderer, a));
    }
    for (int frame = 0; frame < 12; ++frame) {
        scene.items[1].w = scene.items[1].h = 14.3f + 0.37f * static_cast<float>(frame);
        if (frame == 6) {
            // The speck's art made anew, perhaps at the old one's address.
            scene.art[3] = MakeArt(rng, 10, 10, false);
            for (Canvas* c : {&partial, &whole}) {
                DestroyTexture(c->textures[3]);
                c->textures[3] = Upload(c->renderer, scene.art[3]);
            }
        }
        long at = -1;
        const FrameDrawn p = DrawBoth(scene, partial, whole, at);
        ASSERT_EQ(at, -1) << "frame " << frame;
        if (frame == 0) continue;
        EXPECT_FALSE(p.whole) << "frame " << frame;
        // The pointer's square and a margin, far less than the turned art's 113 x 113 reach.
        EXPECT_LT(p.pixels, 40 * 40 + 64 * 64) << "frame " << frame;
    }
}

// A turning sun whose rays lie within a circle: each frame redraws the circle's box, not the
// box of the turned square's corners, and every pixel is as a whole redraw gives it (also
// where a speck drifting over the square's corner is redrawn).
TEST(PartialRedraw, TurningRoundArtRedrawsOnlyItsCirclesBox) {
    std::mt19937 rng(17);
    Scene scene;
    scene.art.push_back(MakeArt(rng, kW, kH, true));
    Art rays = MakeArt(rng, 64, 64, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const bool ray = dx * dx + dy * dy < 24.0f * 24.0f && (x / 4 + y / 4) % 3 != 0;
            if (!ray) rays.pixels[static_cast<size_t>(y * 64 + x)] &= 0x00FFFFFFu;
        }
    scene.art.push_back(rays);
    scene.art.push_back(MakeArt(rng, 8, 8, false));
    Item sun;
    sun.kind = Item::Turned;
    sun.texture = 1;
    sun.w = sun.h = 80;
    Item speck;
    speck.kind = Item::Sprite;
    speck.texture = 2;
    scene.items = {sun, speck};
    Canvas partial, whole;
    for (const Art& a : scene.art) {
        partial.textures.push_back(Upload(partial.renderer, a));
        whole.textures.push_back(Upload(whole.renderer, a));
    }
    for (int frame = 0; frame < 16; ++frame) {
        // Turned about its centre (80, 120); the speck drifts through where the corners pass.
        const float turn = 0.2f + 0.13f * static_cast<float>(frame);
        const Vector2 half{std::cos(turn) * 40 - std::sin(turn) * 40,
                           std::sin(turn) * 40 + std::cos(turn) * 40};
        scene.items[0].turn = turn, scene.items[0].x = 80 - half.x, scene.items[0].y = 120 - half.y;
        scene.items[1].x = 28 + 1.5f * static_cast<float>(frame), scene.items[1].y = 160;
        long at = -1;
        const FrameDrawn p = DrawBoth(scene, partial, whole, at);
        ASSERT_EQ(at, -1) << "frame " << frame;
        if (frame == 0) continue;
        // The circle (radius 24 of 32 texels, 30 pixels) boxed in 62 x 62 with a pixel to spare,
        // and the speck's two places; the turned square's box is up to 113 x 113.
        EXPECT_LE(p.pixels, 64 * 64 + 2 * 10 * 10 + 64 * 64) << "frame " << frame;
    }
}

// Under an opaque backdrop nothing is drawn: a clear and fills it covers are left out, and a
// clear it covers in part is drawn only where it shows.
TEST(PartialRedraw, WhatAnOpaqueBackdropCoversIsNotDrawn) {
    std::mt19937 rng(5);
    Canvas c, reference;
    const Art sky = MakeArt(rng, kW, kH - 40, true);
    SDL_Texture* t = Upload(c.renderer, sky);
    SDL_Texture* r = Upload(reference.renderer, sky);
    auto record = [&](Painter& p, SDL_Texture* tex) {
        p.Begin(kW, kH);
        p.Clear({0, 0, 0, 1});
        p.Fill(Box(0, 0, kW, kH - 40), {0.4f, 0.7f, 1, 1});  // the camera's own clear
        p.Image(tex, kW, kH - 40, {0, 0, kW, kH - 40}, Box(0, 0, kW, kH - 40), Color::White());
    };
    record(c.painter, t);
    const FrameDrawn drawn = c.painter.Finish(false);
    EXPECT_EQ(drawn.draws, 2);  // the strip of the clear above the backdrop, and the backdrop
    // The same pixels as every draw made in turn.
    SDL_SetRenderDrawColor(reference.renderer, 0, 0, 0, 255);
    SDL_RenderClear(reference.renderer);
    SDL_SetTextureBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_Rect dst{0, 40, kW, kH - 40};
    SDL_RenderCopy(reference.renderer, r, nullptr, &dst);
    SDL_RenderFlush(reference.renderer);
    EXPECT_EQ(FirstDifference(c.surface, reference.surface), -1);
    c.textures.push_back(t);
    reference.textures.push_back(r);
}

// Turned and scaled art at fractional places (and angles), tinted or not, cut by the redrawn
// rectangles of a speck passing over it and by a clip: each partial frame equals the whole
// frame, and only the speck's surroundings are redrawn.
TEST(PartialRedraw, TurnedOrScaledArtCutByARedrawnRectangleEqualsTheWholeFrame) {
    for (const Item::Kind kind : {Item::Turned, Item::Scaled}) {
        SCOPED_TRACE(kind == Item::Turned ? "turned" : "scaled");
        std::mt19937 rng(17);
        Scene scene;
        const std::tuple<int, int, bool> art[] = {{kW, kH, true}, {50, 40, false}, {9, 9, true}};
        for (const auto& [w, h, opaque] : art) scene.art.push_back(MakeArt(rng, w, h, opaque));
        for (int i = 0; i < 4; ++i) {
            Item leaf;
            leaf.kind = kind;
            leaf.texture = 1;
            leaf.x = 30.3f + 25.7f * static_cast<float>(i), leaf.y = 40.6f + 41.2f * static_cast<float>(i);
            leaf.w = 61.4f - 9 * static_cast<float>(i), leaf.h = 47.9f;
            leaf.turn = 0.35f + 1.3f * static_cast<float>(i);
            if (i % 2) leaf.tint = {0.9f, 0.6f, 1, 0.7f};
            leaf.clipped = i == 2;
            scene.items.push_back(leaf);
        }
        Item speck;
        speck.kind = Item::Sprite;
        speck.texture = 2;
        scene.items.push_back(speck);
        Canvas partial, whole;
        for (const Art& a : scene.art) {
            partial.textures.push_back(Upload(partial.renderer, a));
            whole.textures.push_back(Upload(whole.renderer, a));
        }
        for (int frame = 0; frame < 30; ++frame) {
            scene.items.back().x = 5.0f + 5.0f * static_cast<float>(frame);
            scene.items.back().y = 20.0f + 6.5f * static_cast<float>(frame);
            long at = -1;
            const FrameDrawn p = DrawBoth(scene, partial, whole, at);
            ASSERT_EQ(at, -1) << "frame " << frame << ": pixel (" << at % kW << ", " << at / kW
                              << ") differs";
            if (frame == 0) continue;
            EXPECT_FALSE(p.whole) << "frame " << frame;
            // Where the speck was and is: its two squares side by side, not the leaves' reach.
            EXPECT_LE(p.pixels, 16 * 22) << "frame " << frame;
        }
    }
}

// A turned quad is two triangles: where they meet no pixel is left out or drawn twice, so an
// opaque one leaves no seam and a see-through one is evenly see-through.
TEST(PartialRedraw, TurnedQuadsHaveNoSeamAndNoPixelDrawnTwice) {
    Canvas c;
    Art white{24, 24, std::vector<Uint32>(24 * 24, 0xFFFFFFFFu), true};
    c.textures.push_back(Upload(c.renderer, white));
    for (float turn : {0.3f, 0.785398f, 1.1f, 2.5f}) {
        for (float alpha : {1.0f, 0.5f}) {
            const Vector2 u{std::cos(turn) * 70.3f, std::sin(turn) * 70.3f};
            const Vector2 v{-std::sin(turn) * 55.6f, std::cos(turn) * 55.6f};
            const Vector2 o{80.4f, 60.7f};
            c.painter.Begin(kW, kH);
            c.painter.Clear({0, 0, 0, 1});
            c.painter.Image(c.textures[0], 24, 24, {0, 0, 24, 24}, {o, o + u, o + u + v, o + v},
                            {1, 1, 1, alpha});
            c.painter.Finish(false);
            // Pixels a pixel and more inside the quad's edges are all one colour.
            std::vector<Uint32> inside;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const Vector2 p{x + 0.5f - o.x, (kH - y - 0.5f) - o.y};
                    const float a = (p.x * u.x + p.y * u.y) / 70.3f, b = (p.x * v.x + p.y * v.y) / 55.6f;
                    if (a > 1 && a < 69.3f && b > 1 && b < 54.6f)
                        inside.push_back(
                            static_cast<const Uint32*>(c.surface->pixels)[y * c.surface->pitch / 4 + x]);
                }
            ASSERT_FALSE(inside.empty());
            const auto odd =
                std::find_if(inside.begin(), inside.end(), [&](Uint32 px) { return px != inside[0]; });
            EXPECT_EQ(odd, inside.end()) << "turn " << turn << ", alpha " << alpha;
            const int grey = static_cast<int>(inside[0] & 0xFF);
            EXPECT_NEAR(grey, alpha == 1 ? 255 : 128, 2) << "turn " << turn;
        }
    }
}
