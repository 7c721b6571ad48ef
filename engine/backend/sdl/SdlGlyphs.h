// Lines drawn glyph by glyph. Each code point is drawn with the font's own glyph for it, at
// the pen, and the pen moves by the glyph's advance: no substitution, no ligature, no cursive
// attachment, no mark positioning. The game hands over text it has shaped already (Persian
// letters as their presentation forms, in visual order), and a shaping engine applied again
// here would join lam and alef into a false ligature and hook letters the wrong way.
// Kerning from the font's pair table stays between two non-Arabic letters.
#pragma once

#include <SDL2/SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::sdl {

// One font file at one pixel size, with the glyphs it has rendered so far.
class GlyphFace {
public:
    // Null when FreeType cannot open the file.
    static std::unique_ptr<GlyphFace> Open(FT_Library library, const std::string& path, int pixelSize);
    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    struct Glyph {
        long advance = 0;              // what the pen moves, in 1/64 pixel (not rounded)
        int left = 0, top = 0;         // ink box relative to the pen on the baseline (y up)
        int width = 0, height = 0;     // ink box size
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

// A glyph placed on a line: its pen position, rounded to whole pixels from the line's origin
// (the pen itself moves in 1/64 pixel, so a word is as wide as its advances add up to).
struct PlacedGlyph {
    const GlyphFace::Glyph* glyph;
    int x;
    int baseline;  // pixels from the top of the line box
};

// The glyphs of a line and the box they need: `width` covers every advance and every bit of
// ink, `originX` is where the pen started (more than 0 when the first glyph's ink reaches
// left of its pen).
struct GlyphLine {
    std::vector<PlacedGlyph> glyphs;
    int width = 0;
    int height = 0;
    int originX = 0;
};

// Appends one run of valid UTF-8 text in `face` to `line`, starting at the line's current pen.
// `pen` (1/64 pixel) carries the pen across runs; the caller sets the line's baseline and height. Format
// characters (zero-width non-joiner, direction marks) take no room and draw nothing.
void AppendRun(GlyphLine& line, long& pen, GlyphFace& face, std::string_view utf8, int baseline);
// Finishes the box once every run is in: width from the pen (1/64 pixel) and the ink.
void CloseLine(GlyphLine& line, long pen);
// A position in 1/64 pixel rounded to whole pixels.
inline int RoundPixels(long v) { return static_cast<int>((v + 32) >> 6); }

// The line drawn in `colour` into a new ARGB surface of the line's box (null when empty or
// out of memory). Overlapping ink adds up as coverage over coverage.
SDL_Surface* DrawLine(const GlyphLine& line, SDL_Color colour);

}  // namespace engine::sdl
