/*
 * Places a line's glyphs, works out the box they need and paints them into a surface. AppendRun is
 * called for each run with the same pen, CloseLine then turns pen and ink into width and origin,
 * and DrawLine needs both, along with the height set by the caller. Placed glyphs point into the
 * GlyphFace cache, so the faces must outlive the line.
 */
#include "engine/backend/sdl/GlyphLine.h"

#include <utf8.h>

#include <algorithm>

namespace engine::sdl {

namespace {

// Format characters (the zero-width non-joiner, direction marks, the byte-order mark) only
// steer shaping, which is done by now; they take no room and draw nothing.
bool IsInvisibleFormat(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
           c == 0xFEFF || c == 0x00AD;
}

}  // namespace

void AppendRun(GlyphLine& line, long& pen, GlyphFace& face, std::string_view utf8, int baseline) {
    auto it = utf8.begin();
    char32_t previous = 0;
    while (it != utf8.end()) {
        char32_t cp = utf8::unchecked::next(it);
        if (IsInvisibleFormat(cp)) continue;
        // Kerning moves the pen before the glyph is placed. Skipped format characters leave
        // `previous` alone, and it starts at 0 in each run, so no pair is kerned across two runs.
        if (previous) pen += face.Kerning(previous, cp);
        const GlyphFace::Glyph& g = face.Get(cp);
        line.glyphs.push_back({&g, RoundPixels(pen), baseline});
        pen += g.advance;
        previous = cp;
    }
}

void CloseLine(GlyphLine& line, long pen) {
    // Starting from 0 and the pen's end keeps the advances inside the box even without ink. With a
    // pen of 640 (10 pixels) and a first glyph reaching 2 pixels left, originX is 2 and width 12.
    int left = 0, right = RoundPixels(pen);
    for (const auto& p : line.glyphs) {
        if (p.glyph->width == 0) continue;
        left = std::min(left, p.x + p.glyph->left);
        right = std::max(right, p.x + p.glyph->left + p.glyph->width);
    }
    line.originX = -left;
    line.width = right - left;
}

SDL_Surface* DrawLine(const GlyphLine& line, SDL_Color colour) {
    if (line.width <= 0 || line.height <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, line.width, line.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Coverage first, colour after: one byte per pixel while glyphs overlap.
    std::vector<std::uint8_t> alpha(static_cast<size_t>(line.width) * line.height, 0);
    for (const auto& p : line.glyphs) {
        const auto& g = *p.glyph;
        int x0 = line.originX + p.x + g.left;
        int y0 = p.baseline - g.top;
        // The loop bounds clip ink that falls outside the box, so no write leaves the alpha
        // buffer.
        for (int y = std::max(0, -y0); y < g.height && y0 + y < line.height; ++y) {
            const std::uint8_t* src = g.coverage.data() + static_cast<size_t>(y) * g.width;
            std::uint8_t* dst = alpha.data() + static_cast<size_t>(y0 + y) * line.width;
            for (int x = std::max(0, -x0); x < g.width && x0 + x < line.width; ++x) {
                unsigned a = dst[x0 + x], b = src[x];
                // Combines as a + b - ab/255, which cannot exceed 255: 128 over 128 gives 192.
                dst[x0 + x] = static_cast<std::uint8_t>(a + b - (a * b + 127) / 255);
            }
        }
    }
    const Uint32 rgb = (Uint32{colour.r} << 16) | (Uint32{colour.g} << 8) | colour.b;
    SDL_LockSurface(s);
    for (int y = 0; y < line.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        const std::uint8_t* a = alpha.data() + static_cast<size_t>(y) * line.width;
        // The colour is not premultiplied: only alpha varies, scaled by the colour's own alpha.
        for (int x = 0; x < line.width; ++x) row[x] = (Uint32{(a[x] * colour.a + 127u) / 255u} << 24) | rgb;
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace engine::sdl
