// One font file at one pixel size through FreeType, with the glyphs it has rendered so far.
// Glyphs are looked up by code point one at a time: no substitution, no ligature, no
// cursive attachment (GlyphLine.h places them on a line).
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

class GlyphFace {
  public:
    // Null when FreeType cannot open the file.
    static std::unique_ptr<GlyphFace> Open(FT_Library library, const std::string& path, int pixelSize);
    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    struct Glyph {
        long advance = 0;                    // what the pen moves, in 1/64 pixel (not rounded)
        int left = 0, top = 0;               // ink box relative to the pen on the baseline (y up)
        int width = 0, height = 0;           // ink box size
        std::vector<std::uint8_t> coverage;  // width × height, row by row from the top
    };
    // The glyph the font maps `codePoint` to (its missing-glyph box when it has none).
    const Glyph& Get(char32_t codePoint);
    // The same for a glyph index (for reference drawings of shaped text in tools and tests).
    const Glyph& GetIndex(unsigned glyphIndex);
    unsigned IndexOf(char32_t codePoint) const;
    // Pair kerning in 1/64 pixel; 0 unless both letters are outside the Arabic blocks.
    long Kerning(char32_t previous, char32_t current) const;
    FT_Face face() const { return face_; }

  private:
    explicit GlyphFace(FT_Face face) : face_(face) {}
    FT_Face face_;
    std::unordered_map<unsigned, Glyph> glyphs_;  // by glyph index
};

}  // namespace engine::sdl
