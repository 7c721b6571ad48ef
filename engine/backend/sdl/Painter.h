// Drawing primitives over an SDL_Renderer in the engine's screen pixels (origin bottom-left,
// y up). A quad is given by its corners; axis-aligned quads go through SDL_RenderCopyF (the
// software renderer's fast path), turned or sheared ones through SDL_RenderGeometry.
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace engine::sdl {

// Corners of a quad in screen pixels: bottom-left, bottom-right, top-right, top-left of the
// image (a mirrored quad simply has them swapped around).
struct Quad {
    Vector2 bl, br, tr, tl;
    // The point at (u, v) of the quad, u along bl->br, v along bl->tl (a parallelogram).
    Vector2 At(float u, float v) const { return bl + (br - bl) * u + (tl - bl) * v; }
    // The sub-quad [u0, u1] × [v0, v1].
    Quad Sub(float u0, float v0, float u1, float v1) const {
        return {At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)};
    }
};

// A source rectangle in texture pixels, top-left origin (SDL's convention).
struct TexRect {
    float x = 0, y = 0, w = 0, h = 0;
};

SDL_Color ToSdl(Color c);

// Textures without a transparent pixel are marked so that, drawn untinted, they are copied
// without blending (the software renderer's fastest path).
void MarkOpaque(SDL_Texture* t);
bool IsOpaque(SDL_Texture* t);
bool IsOpaque(SDL_Surface* s);

class Painter {
public:
    explicit Painter(SDL_Renderer* r) : r_(r) {}
    SDL_Renderer* renderer() const { return r_; }

    // Starts a frame of the given output height (to flip y).
    void Begin(int width, int height);

    void Image(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, Color tint);
    // Nine-slice: the texture's borders (texture pixels) and the quad's cut lines as fractions
    // of its width/height (left, right from the left edge; bottom, top from the bottom edge).
    void Sliced(SDL_Texture* tex, int texW, int texH, float bl, float bb, float br, float bt, const Quad& q,
                float ul, float ur, float vb, float vt, Color tint);
    void Fill(const Quad& q, Color c);
    void Outline(const Quad& q, Color c);
    // Missing art: a magenta outline with a cross.
    void Placeholder(const Quad& q);
    // Triangles with screen-space positions; uv in 0..1 (clamped), null texture = plain colour.
    void Triangles(SDL_Texture* tex, const std::vector<Vector2>& pos, const std::vector<Vector2>& uv,
                   const std::vector<Color>& colors, const std::vector<int>& indices);
    // A pie of a quad from angle a0 to a1 (radians, counter-clockwise from +u, around the
    // centre (cu, cv) in quad fractions): radial fills.
    void Pie(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, float cu, float cv, float a0,
             float a1, Color tint);

    // Clip to a screen rectangle (bottom-left origin); nullopt clears the clip.
    void Clip(std::optional<Rect> r);

    int drawCalls() const { return drawCalls_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    SDL_FPoint ToSdl(Vector2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }
    void Geometry(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, Color tint);

    SDL_Renderer* r_;
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
    std::vector<SDL_Vertex> verts_;
};

}  // namespace engine::sdl
