// Draws the world's camera passes: sprites (simple and nine-slice), text meshes line by line,
// particles, line renderers and meshes, back to front as the draw list orders them.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/ArtCache.h"
#include "engine/backend/sdl/FontTextMetrics.h"
#include "engine/backend/sdl/Painter.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"

namespace engine::sdl {

// World point -> screen pixel for one camera pass (the same mapping as Camera::WorldToScreenPoint).
struct ViewMap {
    Vector2 centre;        // the pass rectangle's centre, screen pixels
    Vector2 eye;           // the camera's world x, y
    float ppu = 1;         // screen pixels per world unit
    float cs = 1, sn = 0;  // the camera's roll undone
    static ViewMap For(const CameraPass& pass);
    Vector2 operator()(Vector2 w) const {
        Vector2 d = w - eye;
        return centre + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs} * ppu;
    }
};

// An item's local point -> world point (position, roll, lossy scale).
struct ItemMap {
    Vector2 pos, scale;
    float cs = 1, sn = 0;
    static ItemMap For(const DrawItem& item);
    Vector2 operator()(Vector2 l) const {
        Vector2 s{l.x * scale.x, l.y * scale.y};
        return pos + Vector2{s.x * cs - s.y * sn, s.x * sn + s.y * cs};
    }
};

class WorldDrawer {
  public:
    WorldDrawer(Painter& painter, ArtCache& art, TextCache& text, FontTextMetrics& metrics);
    ~WorldDrawer();
    WorldDrawer(const WorldDrawer&) = delete;
    WorldDrawer& operator=(const WorldDrawer&) = delete;

    // Clears the pass's rectangle (by its clear flags, unless the caller cleared the screen in
    // its colour already) and draws its items.
    void DrawPass(const CameraPass& pass, int screenW, int screenH, bool cleared = false);
    // Whether the pass clears the whole screen with an opaque colour.
    static bool ClearsScreen(const CameraPass& pass, int screenW, int screenH);
    // Whether the pass's backmost item is opaque art covering the whole screen (a backdrop),
    // so nothing under it needs clearing.
    bool BackdropCoversScreen(const CameraPass& pass, int screenW, int screenH);

    // Draws `sprite` art (or a plain rectangle without art) into a screen quad; `borders` in
    // the art's own pixels for nine-slice with the cut fractions of the quad. Shared with the UI.
    void DrawArt(const std::string& sprite, const Quad& q, Color tint);
    void DrawSlicedArt(const std::string& sprite, const Quad& q, Color tint, float left, float bottom,
                       float right, float top, float ul, float ur, float vb, float vt);

  private:
    void DrawSprite(const DrawItem& item, const SpriteRenderer& s, const ViewMap& view);
    static Quad SpriteQuad(const DrawItem& item, const SpriteRenderer& s, const ViewMap& view);
    void DrawText(const DrawItem& item, const TextMesh& t, const ViewMap& view);
    void DrawParticles(const DrawItem& item, const ParticleSystem& p, const ViewMap& view);
    void DrawLine(const DrawItem& item, const LineRenderer& l, const ViewMap& view);
    void DrawMesh(const DrawItem& item, const MeshRenderer& m, const ViewMap& view);
    SDL_Texture* Dot();
    // What to ask the art cache for to draw `nat` art into `q`.
    static ArtCache::Want WantFor(const ArtCache::Natural& nat, const Quad& q, Color tint);
    static ArtCache::Want MeshWant(const ArtCache::Natural& nat, const Mesh& mesh,
                                   const std::vector<Vector2>& world);
    // For art drawn far larger than the screen: narrows `want` to the part on screen (on a
    // coarse grid), with the texture rectangle and the screen quad to draw. False: draw it all.
    bool CropToScreen(const ArtCache::Natural& nat, const Quad& q, ArtCache::Want& want, TexRect& src,
                      Quad& shown) const;

    Painter& painter_;
    ArtCache& art_;
    TextCache& text_;
    FontTextMetrics& metrics_;
    SDL_Texture* dot_ = nullptr;
    std::unordered_set<std::string> warnedVideos_;
    // Scratch buffers reused across frames.
    std::vector<Vector2> pos_, uv_;
    std::vector<int> idx_;
    std::vector<Vector2> world_;
    std::vector<std::string> lines_;
};

}  // namespace engine::sdl
