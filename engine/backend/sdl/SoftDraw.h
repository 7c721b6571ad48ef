// Drawing straight into a 32-bit surface (ARGB8888 or XRGB8888) for the software renderer,
// where SDL is slow: textured and plain triangles (SDL's rasteriser costs about 40 ns a pixel)
// unscaled copies (SDL blends one pixel at a time, this four, and converts each pixel of
// an opaque one to the window's format, which has the same layout) and bilinear scaled copies
// (SDL makes an intermediate surface for each blended one).
//
// Triangles: Each pixel is taken when its centre lies inside a triangle (ties on a
// shared edge go to one side only, so the two halves of a quad meet without a seam or a
// pixel drawn twice), sampled nearest from the texture and blended as SDL blends ARGB8888
// with SDL_BLENDMODE_BLEND. A pixel's value depends on nothing but its own position, so a
// clipped draw sets each pixel it reaches exactly as the whole draw would.
#pragma once

#include <SDL2/SDL.h>

namespace engine::sdl {

// The ring about a texture's centre that all its texels that are not clear lie in: the
// distances (in its pixels) from the centre to their nearest and farthest points (outer < 0:
// not known).
struct Ring {
    float inner = 0, outer = -1;
};

// A texture's pixels as read back (ARGB8888, `pitch` in bytes).
struct RasterSource {
    const void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    // Triangles pass over the pixels that sample outside the ring (round art, a sun's rays):
    // blending a clear texel changes nothing.
    Ring ring;
};

// The ring of a texture's pixels (read through once).
Ring RingOf(const RasterSource& tex);

// Blends `n` straight-alpha ARGB pixels over `dst` (SDL_BLENDMODE_BLEND), their alpha
// scaled by `alpha` / 255.
void BlendSpan(Uint32* dst, const Uint32* src, int n, unsigned alpha);

// Copies the `from` rectangle of `src`, modulated by `color`, unscaled to (x, y) of `dst`,
// within `clip` (already inside the surface): blended, or replacing what was there (SDL's
// SDL_BLENDMODE_NONE, for opaque art).
void Copy(SDL_Surface* dst, const SDL_Rect& clip, int x, int y, const RasterSource& src, const SDL_Rect& from,
          SDL_Color color, bool blend);

// Copies the `from` rectangle of `src`, modulated by `color`, scaled to fill `to` in `dst`,
// within `clip` (already inside the surface), sampled bilinearly as SDL's linear scale mode
// does (each destination pixel's centre mapped into `from`, edges clamped). Each pixel depends
// only on its place in `to`, so any clip sets the pixels it reaches as the whole copy would.
void ScaledCopy(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Rect& to, const RasterSource& src,
                const SDL_Rect& from, SDL_Color color, bool blend);

// Draws the triangles `indices` (count a multiple of 3) over `v` into `dst`, within `clip`
// (already inside the surface). `tex` null: plain triangles of `color`; otherwise the texture
// modulated by `color`. Texture coordinates are fractions of the texture (SDL's convention).
void RasterTriangles(SDL_Surface* dst, const SDL_Rect& clip, const RasterSource* tex, SDL_Color color,
                     const SDL_Vertex* v, const int* indices, int indexCount);

}  // namespace engine::sdl
