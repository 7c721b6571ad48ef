// Drawing primitives over an SDL_Renderer in the engine's screen pixels (origin bottom-left,
// y up). A quad is given by its corners; axis-aligned quads go through SDL_RenderCopyF (the
// software renderer's fast path), turned or sheared ones and triangles through
// SDL_RenderGeometry, except on the software renderer, where they and unscaled copies are
// drawn straight into its surface (SoftDraw: SDL's own are slow there).
//
// A frame is recorded between Begin and Finish and drawn at Finish. Where the target keeps
// its pixels from one frame to the next (the software renderer drawing into the window's own
// surface), Finish compares the frame with the one before and redraws only the rectangles
// where they differ: a board whose tiles fall redraws the tiles' strip, not the whole
// screen and its full-screen backdrop. Every pixel comes out as a whole redraw would give it.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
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

// Whether the renderer's streaming textures hand back the pixels they hold when locked. SDL's
// software renderer keeps each texture as a surface and locking gives that surface's memory;
// the documentation promises only write access, so it is checked on the renderer.
bool TexturesReadBack(SDL_Renderer* r);

// Destroys a texture the caches made. While a frame is being recorded the texture may still
// be drawn by it, so it goes when the frame has been drawn. A texture's pixels never change
// once it is drawn, so a destroyed one is the only way a frame's texture can stand for other
// pixels (a new texture may take its address): the next frame redraws where it was drawn.
void DestroyTexture(SDL_Texture* t);

// What Finish drew.
struct FrameDrawn {
    bool whole = true;       // the whole frame, not only what changed
    bool unchanged = false;  // the same draws as the last frame: nothing was drawn
    long pixels = 0;         // pixels inside the redrawn rectangles
    int draws = 0;           // draws handed to SDL (those under opaque ones are not)
};

class Painter {
  public:
    // `surface`: the surface a renderer made by SDL_CreateSoftwareRenderer draws into (a
    // software renderer of a window draws into the window's surface, found by itself).
    explicit Painter(SDL_Renderer* r, SDL_Surface* surface = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    SDL_Renderer* renderer() const { return r_; }

    // Starts recording a frame of the given output size (the height flips y).
    void Begin(int width, int height);
    // Fills the whole frame with an opaque colour.
    void Clear(Color c);
    // Draws the recorded frame. `keepsLastFrame`: the target still holds the frame the last
    // Finish drew, so a frame of the same draws draws nothing, and with `redrawParts` a frame
    // that changed redraws only where it did (the first frame, a new size or a destroyed
    // texture redraw whole anyway).
    FrameDrawn Finish(bool keepsLastFrame, bool redrawParts = true);
    // The rectangles the last Finish redrew when it drew part of the frame (SDL's pixels).
    const std::vector<SDL_Rect>& redrawn() const { return redrawn_; }
    // The next Finish redraws whole (the target's pixels were lost or replaced).
    void ForgetLastFrame() { havePrevious_ = false; }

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

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    // One recorded draw, in SDL's pixels (top-left origin).
    struct Command {
        enum class Kind : std::uint8_t { Copy, Geometry, Fill, Lines };
        Kind kind = Kind::Fill;
        std::uint8_t flip = SDL_FLIP_NONE;
        bool clipped = false;
        // Each pixel comes out the same however the draw is clipped (unscaled copies, fills).
        // A scaled copy, a flipped one, triangles and lines may land a pixel apart when
        // clipped, so a redrawn rectangle that cuts one grows to take it whole.
        bool exact = false;
        // Drawn by SoftDraw straight into the surface: triangles (each pixel from its own
        // centre) and unscaled copies, both exact.
        bool own = false;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{255, 255, 255, 255};  // texture modulation, or the fill and line colour
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_Rect clip{};
        std::uint32_t first = 0, count = 0;            // vertices (Geometry) or points (Lines)
        std::uint32_t firstIndex = 0, indexCount = 0;  // Geometry
        SDL_Rect bounds{};                             // every pixel it may touch
        // Every pixel it sets to an opaque colour, whatever was under it (empty: none).
        SDL_Rect covers{};
        bool hidden = false;  // under later opaque draws: never shows
        // A fill partly under later opaque draws: only these parts of it are drawn.
        std::uint32_t firstPart = 0, partCount = 0;
    };

    struct Frame {
        std::vector<Command> commands;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        std::vector<SDL_FPoint> points;
        std::vector<SDL_Rect> parts;
        void clear() {
            commands.clear();
            vertices.clear();
            indices.clear();
            points.clear();
            parts.clear();
        }
    };

    SDL_FPoint ToSdl(Vector2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }
    void Geometry(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, Color tint);
    Command& Push(Command::Kind kind);
    void Close(Command& c, SDL_Rect reach);
    void PushGeometry(SDL_Texture* tex, std::uint32_t firstVertex, std::uint32_t firstIndex);
    void PushLines(const SDL_FPoint* pts, int n, SDL_Color c);
    bool Same(const Command& a, const Command& b) const;
    std::vector<SDL_Rect> Changed() const;
    void HideCovered();
    // Draws one recorded draw, within `within` if given; the number of SDL draws made.
    int Run(const Command& c, const SDL_Rect* within);
    void Draw(const Command& c);
    // Whether draws of `tex` (null: plain triangles) can be made here by SoftDraw.
    bool Rasterises(SDL_Texture* tex) const;
    // How far from its centre the visible texels of a whole `w` x `h` texture drawn here
    // reach, in its pixels (negative: not known, as for opaque art).
    float ArtReach(SDL_Texture* tex, int w, int h) const;
    static bool InReach(SDL_FPoint p);
    void Raster(const Command& c);

    SDL_Renderer* r_;
    SDL_Surface* ownSurface_;         // given at construction
    bool readBack_ = false;           // a software renderer whose streaming textures read back
    SDL_Surface* surface_ = nullptr;  // where this frame's own triangles go (null: SDL draws them)
    int width_ = 0, height_ = 0;
    bool recording_ = false;
    std::optional<SDL_Rect> clip_;
    Frame frame_, previous_;
    bool havePrevious_ = false;
    int previousW_ = 0, previousH_ = 0;
    std::uint64_t previousDestroyed_ = 0;
    std::vector<SDL_Texture*> gone_;  // textures destroyed since the last frame, sorted
    // The clip set on the renderer while drawing (nullopt: none).
    std::optional<SDL_Rect> applied_;
    std::vector<SDL_Rect> redrawn_;
};

}  // namespace engine::sdl
