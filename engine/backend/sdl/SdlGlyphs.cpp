/*
 * Turns text into pixels in three stages. AppendRun walks a run's code points, fetches each glyph
 * from a GlyphFace, which renders it through FreeType on first use and caches it, and records
 * where the pen stood. CloseLine then measures the box from the final pen and the ink, and
 * DrawLine merges the coverage and colours it into a new surface. Lines hold pointers into the
 * face's cache, so a face must outlive the lines built from it. The pen stays in 1/64 pixel
 * throughout, and only placed positions are rounded.
 */
#include "engine/backend/sdl/SdlGlyphs.h"

#include <algorithm>

#include <utf8.h>

namespace engine::sdl {

namespace {

// Light hinting, as SDL_ttf draws with it: crisp at small sizes without distorting shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

// Includes the presentation forms (FB50 to FDFF, FE70 to FEFF), which is how shaped Persian
// letters arrive here.
bool IsArabicBlock(char32_t c) {
    return (c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Format characters (the zero-width non-joiner, direction marks, the byte-order mark) only
// steer shaping, which is done by now; they take no room and draw nothing.
bool IsInvisibleFormat(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) ||
           c == 0xFEFF || c == 0x00AD;
}

}  // namespace

std::unique_ptr<GlyphFace> GlyphFace::Open(FT_Library library, const std::string& path, int pixelSize) {
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<GlyphFace>(new GlyphFace(face));
}

// The face belongs to its FT_Library, so this must run before the library is shut down.
GlyphFace::~GlyphFace() { FT_Done_Face(face_); }

unsigned GlyphFace::IndexOf(char32_t codePoint) const { return FT_Get_Char_Index(face_, codePoint); }

const GlyphFace::Glyph& GlyphFace::Get(char32_t codePoint) { return GetIndex(IndexOf(codePoint)); }

// The entry goes into the map before loading, so a glyph that fails is cached too: it stays blank
// and is not tried again. References remain valid as the map grows, because unordered_map never
// moves its elements.
const GlyphFace::Glyph& GlyphFace::GetIndex(unsigned index) {
    auto it = glyphs_.find(index);
    if (it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[index];
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    // The advance as a layout engine reads it: scaled from the font, not fitted to pixels.
    FT_Fixed advance = 0;
    // FT_Get_Advance gives 16.16 pixels; adding 512 and shifting by 10 rounds to 1/64 pixel. 9.5
    // pixels is 622592, which becomes 608.
    g.advance = FT_Get_Advance(face_, index, kLoadFlags, &advance) == 0 ? static_cast<long>((advance + 512) >> 10)
                                                                        : static_cast<long>(slot->advance.x);
    // From here on a failure leaves the advance set but no ink, so the pen still moves.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    // Copied row by row because FreeType's pitch may differ from the width, while coverage is
    // packed tightly.
    for (int y = 0; y < g.height; ++y)
        std::copy_n(bm.buffer + y * bm.pitch, g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
    return g;
}

long GlyphFace::Kerning(char32_t previous, char32_t current) const {
    if (!FT_HAS_KERNING(face_) || IsArabicBlock(previous) || IsArabicBlock(current)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face_, IndexOf(previous), IndexOf(current), FT_KERNING_UNFITTED, &k) != 0) return 0;
    return static_cast<long>(k.x);
}

void AppendRun(GlyphLine& line, long& pen, GlyphFace& face, std::string_view utf8, int baseline) {
    auto it = utf8.begin();
    char32_t previous = 0;
    while (it != utf8.end()) {
        char32_t cp = utf8::unchecked::next(it);
        if (IsInvisibleFormat(cp)) continue;
        // Skipped format characters leave `previous` alone, so the letters on either side of one
        // are still kerned as a pair. No pair spans two runs.
        if (previous) pen += face.Kerning(previous, cp);
        const GlyphFace::Glyph& g = face.Get(cp);
        line.glyphs.push_back({&g, RoundPixels(pen), baseline});
        pen += g.advance;
        previous = cp;
    }
}

// With the pen at 640 (10 pixels) and a first glyph whose ink starts at -2, left is -2 and right
// is 10, giving originX 2 and width 12.
void CloseLine(GlyphLine& line, long pen) {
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
        // Rows and columns outside the box are clipped: with y0 at -3, drawing starts at glyph row
        // 3.
        for (int y = std::max(0, -y0); y < g.height && y0 + y < line.height; ++y) {
            const std::uint8_t* src = g.coverage.data() + static_cast<size_t>(y) * g.width;
            std::uint8_t* dst = alpha.data() + static_cast<size_t>(y0 + y) * line.width;
            for (int x = std::max(0, -x0); x < g.width && x0 + x < line.width; ++x) {
                unsigned a = dst[x0 + x], b = src[x];
                // Overlaps combine as a + b - ab/255, which cannot pass 255: 128 over 128 gives
                // 192.
                dst[x0 + x] = static_cast<std::uint8_t>(a + b - (a * b + 127) / 255);
            }
        }
    }
    const Uint32 rgb = (Uint32{colour.r} << 16) | (Uint32{colour.g} << 8) | colour.b;
    SDL_LockSurface(s);
    for (int y = 0; y < line.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        const std::uint8_t* a = alpha.data() + static_cast<size_t>(y) * line.width;
        // The colour's own alpha scales the coverage, while red, green and blue are stored
        // unmultiplied.
        for (int x = 0; x < line.width; ++x) row[x] = (Uint32{(a[x] * colour.a + 127u) / 255u} << 24) | rgb;
    }
    SDL_UnlockSurface(s);
    return s;
}

}  // namespace engine::sdl
