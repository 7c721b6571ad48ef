// Lines drawn glyph by glyph. Each code point is drawn with the font's own glyph for it, at
// the pen, and the pen moves by the glyph's advance: no substitution, no ligature, no cursive
// attachment, no mark positioning. The game hands over text it has shaped already (Persian
// letters as their presentation forms, in visual order), and a shaping engine applied again
// here would join lam and alef into a false ligature and hook letters the wrong way.
// Kerning from the font's pair table stays between two non-Arabic letters.
#pragma once

#include <SDL2/SDL.h>

#include <string_view>
#include <vector>

#include "engine/backend/sdl/GlyphFace.h"

namespace engine::sdl {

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
inline int RoundPixels(long v) {
    return static_cast<int>((v + 32) >> 6);
}

// The line drawn in `colour` into a new ARGB surface of the line's box (null when empty or
// out of memory). Overlapping ink adds up as coverage over coverage.
SDL_Surface* DrawLine(const GlyphLine& line, SDL_Color colour);

}  // namespace engine::sdl
