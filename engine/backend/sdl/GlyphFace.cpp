/*
 * Loads glyphs from one FreeType face on demand and keeps each one's advance, ink box and coverage
 * by glyph index. Get maps a code point to an index and hands it to GetIndex, which renders only
 * on the first request; Kerning reads the same face but caches nothing.
 */
#include "engine/backend/sdl/GlyphFace.h"

#include <algorithm>

namespace engine::sdl {

namespace {

// Light hinting, as SDL_ttf draws with it: crisp at small sizes without distorting shapes.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

bool IsArabicBlock(char32_t c) {
    return (c >= 0x0600 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

// The returned object owns the face and closes it in its destructor, so the library must outlive
// it. A width of 0 in the size call means the same as the height.
std::unique_ptr<GlyphFace> GlyphFace::Open(FT_Library library, const std::string& path, int pixelSize) {
    FT_Face face = nullptr;
    if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<GlyphFace>(new GlyphFace(face));
}

GlyphFace::~GlyphFace() {
    FT_Done_Face(face_);
}

unsigned GlyphFace::IndexOf(char32_t codePoint) const {
    return FT_Get_Char_Index(face_, codePoint);
}

const GlyphFace::Glyph& GlyphFace::Get(char32_t codePoint) {
    return GetIndex(IndexOf(codePoint));
}

const GlyphFace::Glyph& GlyphFace::GetIndex(unsigned index) {
    auto it = glyphs_.find(index);
    if (it != glyphs_.end()) return it->second;
    // The entry is stored before loading, so a glyph that fails stays blank and is not tried
    // again. References to map elements survive rehashing, so earlier results remain valid while
    // this face lives.
    Glyph& g = glyphs_[index];
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return g;
    FT_GlyphSlot slot = face_->glyph;
    // The advance as a layout engine reads it: scaled from the font, not fitted to pixels.
    FT_Fixed advance = 0;
    // FT_Get_Advance gives 16.16 fixed point; the shift rounds it to 1/64 pixel. 10.5 pixels is
    // 688128, which becomes 672.
    g.advance = FT_Get_Advance(face_, index, kLoadFlags, &advance) == 0
                    ? static_cast<long>((advance + 512) >> 10)
                    : static_cast<long>(slot->advance.x);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    // Rows are packed without padding here, whereas FreeType's pitch may exceed the width.
    for (int y = 0; y < g.height; ++y)
        std::copy_n(bm.buffer + y * bm.pitch, g.width,
                    g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
    return g;
}

long GlyphFace::Kerning(char32_t previous, char32_t current) const {
    if (!FT_HAS_KERNING(face_) || IsArabicBlock(previous) || IsArabicBlock(current)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face_, IndexOf(previous), IndexOf(current), FT_KERNING_UNFITTED, &k) != 0) return 0;
    return static_cast<long>(k.x);
}

}  // namespace engine::sdl
