#include "engine/backend/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/backend/sdl/SoftDraw.h"

namespace engine::sdl {

namespace {
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
constexpr float kEps = 0.01f;
bool Near(float a, float b) {
    return std::fabs(a - b) < kEps;
}
}  // namespace

SDL_Color ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

namespace {
char g_opaqueMarker;

// The rings of the textures read so far (see RingOf). A texture's pixels never change once
// drawn; each entry is also its texture's user data, which a texture made later at a destroyed
// one's address does not have.
std::unordered_map<SDL_Texture*, std::unique_ptr<Ring>> g_rings;

// The ring of a texture read before, or null.
const Ring* KnownRing(SDL_Texture* t) {
    auto it = g_rings.find(t);
    return it != g_rings.end() && SDL_GetTextureUserData(t) == it->second.get() ? it->second.get() : nullptr;
}
}  // namespace
void MarkOpaque(SDL_Texture* t) {
    SDL_SetTextureUserData(t, &g_opaqueMarker);
}
bool IsOpaque(SDL_Texture* t) {
    return SDL_GetTextureUserData(t) == &g_opaqueMarker;
}
bool IsOpaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (!f->Amask) return true;
    if (f->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        // Read the alpha bits in place: a converted copy of a screen-sized backdrop is 8 MB.
        for (int y = 0; y < s->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & f->Amask) != f->Amask) return false;
        }
        return true;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = IsOpaque(argb);
    SDL_FreeSurface(argb);
    return opaque;
}

bool TexturesReadBack(SDL_Renderer* r) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 2, 1);
    if (!t) return false;
    const Uint32 want[2] = {0x80C04020u, 0xFF102030u};
    bool same = false;
    if (SDL_UpdateTexture(t, nullptr, want, sizeof want) == 0) {
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
            same = SDL_memcmp(px, want, sizeof want) == 0;
            SDL_UnlockTexture(t);
        }
    }
    SDL_DestroyTexture(t);
    return same;
}

namespace {

// Textures destroyed so far, and those waiting for the frame being recorded to be drawn.
// Counted when SDL lets them go, as only then can a new texture take their address. The
// latest are kept by address, so that a frame redraws only where they were drawn.
std::uint64_t g_destroyed = 0;
constexpr size_t kDestroyedKept = 1024;
std::vector<SDL_Texture*> g_destroyedLately;  // the last ones, the latest last
int g_recording = 0;
std::vector<SDL_Texture*> g_waiting;

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}
bool Empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}
bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}
bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}
long Area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}
bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool Whole(const SDL_FRect& r) {
    return std::floor(r.x) == r.x && std::floor(r.y) == r.y && std::floor(r.w) == r.w &&
           std::floor(r.h) == r.h;
}
SDL_Rect ToRect(const SDL_FRect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

// `r` within the screen and the clip.
SDL_Rect Inside(SDL_Rect r, int w, int h, const SDL_Rect* clip) {
    r = Intersect(r, {0, 0, w, h});
    return clip ? Intersect(r, *clip) : r;
}

// Whether a triangle of the list has an edge along x or y.
bool UprightEdge(const SDL_Vertex* v, const int* indices, std::uint32_t n) {
    constexpr float kLevel = 1e-3f;
    for (std::uint32_t t = 0; t + 2 < n; t += 3)
        for (int e = 0; e < 3; ++e) {
            const SDL_FPoint a = v[indices[t + e]].position, b = v[indices[t + (e + 1) % 3]].position;
            if (std::fabs(a.x - b.x) < kLevel || std::fabs(a.y - b.y) < kLevel) return true;
        }
    return false;
}

// The parts of `r` outside `hole` (at most four), appended to `out`.
void Subtract(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect h{};
    if (!SDL_IntersectRect(&r, &hole, &h)) {
        out.push_back(r);
        return;
    }
    const int right = r.x + r.w, bottom = r.y + r.h;
    if (h.y > r.y) out.push_back({r.x, r.y, r.w, h.y - r.y});
    if (h.y + h.h < bottom) out.push_back({r.x, h.y + h.h, r.w, bottom - (h.y + h.h)});
    if (h.x > r.x) out.push_back({r.x, h.y, h.x - r.x, h.h});
    if (h.x + h.w < right) out.push_back({h.x + h.w, h.y, right - (h.x + h.w), h.h});
}

// The pixels a float rectangle can reach, with a pixel to spare for SDL's rounding.
SDL_Rect Reach(float x0, float y0, float x1, float y1, int spare) {
    const int l = static_cast<int>(std::floor(std::min(x0, x1))) - spare;
    const int t = static_cast<int>(std::floor(std::min(y0, y1))) - spare;
    const int r = static_cast<int>(std::ceil(std::max(x0, x1))) + spare;
    const int b = static_cast<int>(std::ceil(std::max(y0, y1))) + spare;
    return {l, t, std::max(0, r - l), std::max(0, b - t)};
}

// The pixels around `n` points (their positions read through `at`).
template <class T, class At>
SDL_Rect ReachOf(const T* items, size_t n, At at, int spare) {
    float x0 = at(items[0]).x, x1 = x0, y0 = at(items[0]).y, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        const SDL_FPoint p = at(items[i]);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return Reach(x0, y0, x1, y1, spare);
}

// Merges rectangles that overlap, or that cost little more drawn as one, in passes until a
// pass merges none.
void Merge(std::vector<SDL_Rect>& rects) {
    constexpr long kSlack = 64 * 64;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size();) {
                const SDL_Rect u = Union(rects[i], rects[j]);
                if (Overlap(rects[i], rects[j]) || Area(u) <= Area(rects[i]) + Area(rects[j]) + kSlack) {
                    rects[i] = u;
                    rects[j] = rects.back();
                    rects.pop_back();
                    merged = true;
                    j = i + 1;  // the grown rectangle may now reach ones already passed
                } else {
                    ++j;
                }
            }
    }
}

}  // namespace

void DestroyTexture(SDL_Texture* t) {
    if (!t) return;
    if (g_recording > 0) {
        g_waiting.push_back(t);
        return;
    }
    SDL_DestroyTexture(t);
    g_rings.erase(t);
    ++g_destroyed;
    if (g_destroyedLately.size() >= kDestroyedKept)
        g_destroyedLately.erase(g_destroyedLately.begin(), g_destroyedLately.begin() + kDestroyedKept / 2);
    g_destroyedLately.push_back(t);
}

static void EndRecording() {
    if (--g_recording > 0) return;
    std::vector<SDL_Texture*> waiting;
    waiting.swap(g_waiting);
    for (SDL_Texture* t : waiting) DestroyTexture(t);
}

Painter::~Painter() {
    if (recording_) EndRecording();
}

Painter::Painter(SDL_Renderer* r, SDL_Surface* surface) : r_(r), ownSurface_(surface) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        readBack_ = TexturesReadBack(r);
}

void Painter::Begin(int width, int height) {
    if (recording_) Finish(false);
    width_ = width;
    height_ = height;
    // Triangles are rasterised here when the renderer draws, unscaled, into a surface of 32-bit
    // pixels this frame's size; anywhere else SDL draws them.
    surface_ = nullptr;
    if (readBack_ && !SDL_GetRenderTarget(r_)) {
        SDL_Window* window = SDL_RenderGetWindow(r_);
        SDL_Surface* s = window ? SDL_GetWindowSurface(window) : ownSurface_;
        float sx = 1, sy = 1;
        SDL_RenderGetScale(r_, &sx, &sy);
        SDL_Rect view{};
        SDL_RenderGetViewport(r_, &view);
        const Uint32 f = s ? s->format->format : 0;
        if (s && s->w == width && s->h == height && !SDL_MUSTLOCK(s) && sx == 1 && sy == 1 && view.x == 0 &&
            view.y == 0 && view.w == width && view.h == height &&
            (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888))
            surface_ = s;
    }
    recording_ = true;
    ++g_recording;
    clip_.reset();
    frame_.clear();
}

Painter::Command& Painter::Push(Command::Kind kind) {
    Command& c = frame_.commands.emplace_back();
    c.kind = kind;
    if (clip_) {
        c.clipped = true;
        c.clip = *clip_;
    }
    return c;
}

// Bounds within the clip and the screen.
void Painter::Close(Command& c, SDL_Rect reach) {
    reach = Intersect(reach, {0, 0, width_, height_});
    c.bounds = c.clipped ? Intersect(reach, c.clip) : reach;
}

void Painter::Clear(Color col) {
    Command& c = Push(Command::Kind::Fill);
    c.clipped = false;
    c.exact = true;
    c.blend = SDL_BLENDMODE_NONE;
    c.color = sdl::ToSdl(col);
    c.color.a = 255;
    c.dst = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    Close(c, {0, 0, width_, height_});
    c.covers = c.bounds;
}

void Painter::Clip(std::optional<Rect> r) {
    if (!r) {
        clip_.reset();
        return;
    }
    int x0 = static_cast<int>(std::floor(r->x)), x1 = static_cast<int>(std::ceil(r->x + r->width));
    int yTop = static_cast<int>(std::floor(height_ - (r->y + r->height)));
    int yBottom = static_cast<int>(std::ceil(height_ - r->y));
    clip_ = SDL_Rect{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
}

void Painter::Image(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, Color tint) {
    if (!tex || tint.a <= 0 || src.w <= 0 || src.h <= 0) return;
    bool axisAligned =
        Near(q.bl.x, q.tl.x) && Near(q.br.x, q.tr.x) && Near(q.bl.y, q.br.y) && Near(q.tl.y, q.tr.y);
    if (!axisAligned) {
        Geometry(tex, texW, texH, src, q, tint);
        // Art whose visible part is round (a sun's rays) reaches only so far from its centre
        // however it turns: its draw is bounded by that circle's box, not the turned corners'.
        Command& c = frame_.commands.back();
        const float reach = c.own && src.x == 0 && src.y == 0 && static_cast<int>(src.w) == texW &&
                                    static_cast<int>(src.h) == texH
                                ? ArtReach(tex, texW, texH)
                                : -1;
        if (reach >= 0) {
            // The circle maps to an ellipse with these two conjugate half axes.
            const Vector2 u = (q.br - q.bl) * (reach / static_cast<float>(texW)),
                          v = (q.tl - q.bl) * (reach / static_cast<float>(texH));
            const SDL_FPoint at = ToSdl(q.At(0.5f, 0.5f));
            const float ex = std::sqrt(u.x * u.x + v.x * v.x), ey = std::sqrt(u.y * u.y + v.y * v.y);
            c.bounds = Intersect(c.bounds, Reach(at.x - ex, at.y - ey, at.x + ex, at.y + ey, 1));
        }
        return;
    }
    SDL_Color col = sdl::ToSdl(tint);
    float left = std::min(q.bl.x, q.br.x), right = std::max(q.bl.x, q.br.x);
    float bottom = std::min(q.bl.y, q.tl.y), top = std::max(q.bl.y, q.tl.y);
    if (right - left <= 0 || top - bottom <= 0) return;
    SDL_FRect dst{left, static_cast<float>(height_) - top, right - left, top - bottom};
    // A whole texture within a pixel of its own size is drawn pixel for pixel: sharper, and
    // the software renderer's unscaled blit is several times faster than its scaled one.
    if (src.x == 0 && src.y == 0 && static_cast<int>(src.w) == texW && static_cast<int>(src.h) == texH &&
        std::fabs(dst.w - texW) < 1.5f && std::fabs(dst.h - texH) < 1.5f) {
        dst.x = std::round(dst.x + (dst.w - texW) * 0.5f);
        dst.y = std::round(dst.y + (dst.h - texH) * 0.5f);
        dst.w = static_cast<float>(texW);
        dst.h = static_cast<float>(texH);
    }
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               std::max(1, static_cast<int>(std::lround(src.w))),
               std::max(1, static_cast<int>(std::lround(src.h)))};
    int flip = SDL_FLIP_NONE;
    if (q.br.x < q.bl.x) flip |= SDL_FLIP_HORIZONTAL;
    if (q.tl.y < q.bl.y) flip |= SDL_FLIP_VERTICAL;
    Command& c = Push(Command::Kind::Copy);
    c.texture = tex;
    c.src = s;
    c.dst = dst;
    c.flip = static_cast<std::uint8_t>(flip);
    c.color = col;
    c.blend = col.a == 255 && IsOpaque(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // SDL truncates the destination to whole pixels and blits unscaled when the sizes match.
    c.exact = flip == SDL_FLIP_NONE && s.w == static_cast<int>(dst.w) && s.h == static_cast<int>(dst.h);
    // Pixel for pixel, it is drawn here (SDL blends one pixel at a time, and converts every one).
    c.own = c.exact && Rasterises(tex) && InReach({dst.x, dst.y});
    // Scaled, too, unflipped and from within the texture (SDL makes an intermediate surface for
    // each blended scaled copy): to the whole pixels SDL would truncate the destination to.
    const bool scaled = !c.exact && flip == SDL_FLIP_NONE && s.x >= 0 && s.y >= 0 && s.x + s.w <= texW &&
                        s.y + s.h <= texH && Rasterises(tex) && InReach({dst.x, dst.y}) &&
                        InReach({dst.x + dst.w, dst.y + dst.h});
    // Pixel for pixel at whole pixels (or drawn here) it sets exactly its rectangle.
    if (scaled) {
        c.own = c.exact = true;
        Close(c, {static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                  static_cast<int>(dst.h)});
    } else if (c.own)
        Close(c, {static_cast<int>(std::floor(dst.x)), static_cast<int>(std::floor(dst.y)), s.w, s.h});
    else
        Close(c, c.exact && Whole(dst) ? ToRect(dst) : Reach(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, 1));
    // An opaque copy pixel for pixel at whole pixels (a backdrop) hides what was under it.
    if (c.exact && c.blend == SDL_BLENDMODE_NONE && Whole(dst))
        c.covers = Inside(ToRect(dst), width_, height_, c.clipped ? &c.clip : nullptr);
}

void Painter::Geometry(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, Color tint) {
    SDL_Color col = sdl::ToSdl(tint);
    float u0 = Mathf::Clamp01(src.x / texW), u1 = Mathf::Clamp01((src.x + src.w) / texW);
    float vTop = Mathf::Clamp01(src.y / texH), vBottom = Mathf::Clamp01((src.y + src.h) / texH);
    const SDL_Vertex v[4] = {
        {ToSdl(q.bl), col, {u0, vBottom}},
        {ToSdl(q.br), col, {u1, vBottom}},
        {ToSdl(q.tr), col, {u1, vTop}},
        {ToSdl(q.tl), col, {u0, vTop}},
    };
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    const auto firstVertex = static_cast<std::uint32_t>(frame_.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(frame_.indices.size());
    frame_.vertices.insert(frame_.vertices.end(), v, v + 4);
    frame_.indices.insert(frame_.indices.end(), kIdx, kIdx + 6);
    PushGeometry(tex, firstVertex, firstIndex);
}

// Records the triangles over the vertices and indices added since `firstVertex`, `firstIndex`.
void Painter::PushGeometry(SDL_Texture* tex, std::uint32_t firstVertex, std::uint32_t firstIndex) {
    Command& c = Push(Command::Kind::Geometry);
    c.texture = tex;
    c.first = firstVertex;
    c.count = static_cast<std::uint32_t>(frame_.vertices.size()) - firstVertex;
    c.firstIndex = firstIndex;
    c.indexCount = static_cast<std::uint32_t>(frame_.indices.size()) - firstIndex;
    c.own = Rasterises(tex);
    if (c.own) {
        // One colour for every corner, which is all SoftDraw blends with, and corners near
        // enough for its fixed point (SDL clips the rest).
        const SDL_Color first = frame_.vertices[firstVertex].color;
        for (std::uint32_t i = 0; i < c.count && c.own; ++i) {
            const SDL_Vertex& v = frame_.vertices[firstVertex + i];
            c.own = v.color.r == first.r && v.color.g == first.g && v.color.b == first.b &&
                    v.color.a == first.a && InReach(v.position);
        }
        c.color = first;
    }
    // Pixels are taken by their centres, so none lies outside the corners' box; SDL's may
    // round a pixel further.
    Close(c, ReachOf(
                 &frame_.vertices[firstVertex], c.count, [](const SDL_Vertex& v) { return v.position; },
                 c.own ? 0 : 2));
    c.exact = c.own;
    if (c.exact) return;
    // SDL rasterises triangles pixel by pixel from their corners, the same however clipped,
    // but hands a textured pair that makes an upright rectangle to its scaled copy, which is
    // not: textured triangles count as exact only without an upright or level edge.
    c.exact = !tex || !UprightEdge(&frame_.vertices[firstVertex], &frame_.indices[firstIndex], c.indexCount);
}

void Painter::Sliced(SDL_Texture* tex, int texW, int texH, float bl, float bb, float br, float bt,
                     const Quad& q, float ul, float ur, float vb, float vt, Color tint) {
    float us[4] = {0, ul, ur, 1};
    float vs[4] = {0, vb, vt, 1};
    // Unturned, the cut lines go to whole pixels, so neighbouring pieces share their edges:
    // each piece rounded on its own can leave a column or row of pixels between them.
    const bool axisAligned = Near(q.bl.x, q.tl.x) && Near(q.bl.y, q.br.y);
    const float spanX = q.br.x - q.bl.x, spanY = q.tl.y - q.bl.y;
    if (axisAligned && std::fabs(spanX) >= 1 && std::fabs(spanY) >= 1) {
        for (float& u : us) u = (std::round(q.bl.x + u * spanX) - q.bl.x) / spanX;
        for (float& v : vs) v = (std::round(q.bl.y + v * spanY) - q.bl.y) / spanY;
    }
    const float tx[4] = {0, bl, static_cast<float>(texW) - br, static_cast<float>(texW)};
    // Texture rows count from the top; v counts from the bottom.
    const float ty[4] = {static_cast<float>(texH), static_cast<float>(texH) - bb, bt, 0};
    for (int j = 0; j < 3; ++j) {
        if (vs[j + 1] - vs[j] <= 1e-6f || ty[j] - ty[j + 1] <= 1e-3f) continue;
        for (int i = 0; i < 3; ++i) {
            if (us[i + 1] - us[i] <= 1e-6f || tx[i + 1] - tx[i] <= 1e-3f) continue;
            TexRect s{tx[i], ty[j + 1], tx[i + 1] - tx[i], ty[j] - ty[j + 1]};
            Image(tex, texW, texH, s, q.Sub(us[i], vs[j], us[i + 1], vs[j + 1]), tint);
        }
    }
}

void Painter::Fill(const Quad& q, Color col) {
    if (col.a <= 0) return;
    bool axisAligned =
        Near(q.bl.x, q.tl.x) && Near(q.br.x, q.tr.x) && Near(q.bl.y, q.br.y) && Near(q.tl.y, q.tr.y);
    if (axisAligned) {
        float left = std::min(q.bl.x, q.br.x), right = std::max(q.bl.x, q.br.x);
        float bottom = std::min(q.bl.y, q.tl.y), top = std::max(q.bl.y, q.tl.y);
        Command& c = Push(Command::Kind::Fill);
        c.dst = {left, static_cast<float>(height_) - top, right - left, top - bottom};
        c.color = sdl::ToSdl(col);
        // Opaque fills need no blending (much faster in software).
        c.blend = c.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        c.exact = true;
        // At whole pixels SDL fills exactly the rectangle; elsewhere it rounds a pixel either way.
        const bool whole = Whole(c.dst);
        Close(c, Reach(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h, whole ? 0 : 1));
        if (whole && c.blend == SDL_BLENDMODE_NONE)
            c.covers = Inside(ToRect(c.dst), width_, height_, c.clipped ? &c.clip : nullptr);
        return;
    }
    Geometry(nullptr, 1, 1, {0, 0, 1, 1}, q, col);
}

void Painter::PushLines(const SDL_FPoint* pts, int n, SDL_Color col) {
    Command& c = Push(Command::Kind::Lines);
    c.color = col;
    c.first = static_cast<std::uint32_t>(frame_.points.size());
    c.count = static_cast<std::uint32_t>(n);
    frame_.points.insert(frame_.points.end(), pts, pts + n);
    Close(c, ReachOf(
                 pts, static_cast<size_t>(n), [](const SDL_FPoint& p) { return p; }, 2));
}

void Painter::Outline(const Quad& q, Color col) {
    const SDL_FPoint pts[5] = {ToSdl(q.bl), ToSdl(q.br), ToSdl(q.tr), ToSdl(q.tl), ToSdl(q.bl)};
    PushLines(pts, 5, sdl::ToSdl(col));
}

void Painter::Placeholder(const Quad& q) {
    Color magenta{1, 0, 1, 1};
    Outline(q, magenta);
    // A second, inset outline so the placeholder stays visible when scaled down.
    Quad inset = q.Sub(0.03f, 0.03f, 0.97f, 0.97f);
    Outline(inset, magenta);
    const SDL_FPoint d1[2] = {ToSdl(q.bl), ToSdl(q.tr)};
    const SDL_FPoint d2[2] = {ToSdl(q.br), ToSdl(q.tl)};
    PushLines(d1, 2, sdl::ToSdl(magenta));
    PushLines(d2, 2, sdl::ToSdl(magenta));
}

void Painter::Triangles(SDL_Texture* tex, const std::vector<Vector2>& pos, const std::vector<Vector2>& uv,
                        const std::vector<Color>& colors, const std::vector<int>& indices) {
    if (pos.empty() || indices.size() < 3) return;
    const auto firstVertex = static_cast<std::uint32_t>(frame_.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(frame_.indices.size());
    frame_.vertices.reserve(frame_.vertices.size() + pos.size());
    frame_.indices.reserve(frame_.indices.size() + indices.size());
    // A mesh is mostly of one colour (the road, the river): converted once, not per vertex.
    const SDL_Color one = sdl::ToSdl(colors.empty() ? Color::White() : colors.front());
    for (size_t i = 0; i < pos.size(); ++i) {
        Vector2 t = i < uv.size() ? uv[i] : Vector2{};
        const SDL_Color col = colors.size() <= 1 ? one : sdl::ToSdl(colors[std::min(i, colors.size() - 1)]);
        frame_.vertices.push_back({ToSdl(pos[i]), col, {Mathf::Clamp01(t.x), Mathf::Clamp01(t.y)}});
    }
    // An index out of range would make SDL refuse the whole call; keep it drawing nothing.
    for (int i : indices) frame_.indices.push_back(i >= 0 && static_cast<size_t>(i) < pos.size() ? i : 0);
    PushGeometry(tex, firstVertex, firstIndex);
}

bool Painter::Same(const Command& a, const Command& b) const {
    auto sameColor = [](SDL_Color x, SDL_Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    if (b.texture && !gone_.empty() && std::binary_search(gone_.begin(), gone_.end(), b.texture))
        return false;
    if (a.kind != b.kind || a.flip != b.flip || a.clipped != b.clipped || a.blend != b.blend ||
        a.texture != b.texture || !sameColor(a.color, b.color) || !SameRect(a.src, b.src) ||
        a.dst.x != b.dst.x || a.dst.y != b.dst.y || a.dst.w != b.dst.w || a.dst.h != b.dst.h ||
        a.count != b.count || a.indexCount != b.indexCount || (a.clipped && !SameRect(a.clip, b.clip)))
        return false;
    if (a.kind == Command::Kind::Geometry) {
        for (std::uint32_t i = 0; i < a.count; ++i) {
            const SDL_Vertex& va = frame_.vertices[a.first + i];
            const SDL_Vertex& vb = previous_.vertices[b.first + i];
            if (va.position.x != vb.position.x || va.position.y != vb.position.y ||
                va.tex_coord.x != vb.tex_coord.x || va.tex_coord.y != vb.tex_coord.y ||
                !sameColor(va.color, vb.color))
                return false;
        }
        for (std::uint32_t i = 0; i < a.indexCount; ++i)
            if (frame_.indices[a.firstIndex + i] != previous_.indices[b.firstIndex + i]) return false;
    } else if (a.kind == Command::Kind::Lines) {
        for (std::uint32_t i = 0; i < a.count; ++i) {
            const SDL_FPoint& pa = frame_.points[a.first + i];
            const SDL_FPoint& pb = previous_.points[b.first + i];
            if (pa.x != pb.x || pa.y != pb.y) return false;
        }
    }
    return true;
}

// The rectangles where this frame can differ from the last: wherever a draw of either frame
// is not matched by the same draw at the same place in the other's order. Outside them every
// pixel is made by the same draws in the same order, so it is as the last frame left it.
std::vector<SDL_Rect> Painter::Changed() const {
    std::vector<SDL_Rect> dirty;
    const auto& now = frame_.commands;
    const auto& before = previous_.commands;
    // The frames differ mostly where a draw was added or dropped; lining them up from both
    // ends keeps what follows such a change from counting as changed too.
    size_t head = 0;
    while (head < now.size() && head < before.size() && Same(now[head], before[head])) ++head;
    size_t tailNow = now.size(), tailBefore = before.size();
    while (tailNow > head && tailBefore > head && Same(now[tailNow - 1], before[tailBefore - 1]))
        --tailNow, --tailBefore;
    // In between, pairs at the same offset that match still need no redraw.
    const size_t span = std::max(tailNow - head, tailBefore - head);
    for (size_t k = 0; k < span; ++k) {
        const Command* a = head + k < tailNow ? &now[head + k] : nullptr;
        const Command* b = head + k < tailBefore ? &before[head + k] : nullptr;
        if (a && b && Same(*a, *b)) continue;
        const bool hasA = a && !Empty(a->bounds), hasB = b && !Empty(b->bounds);
        // A draw that moved a little: one rectangle over where it was and where it is.
        if (hasA && hasB && Overlap(a->bounds, b->bounds))
            dirty.push_back(Union(a->bounds, b->bounds));
        else {
            if (hasA) dirty.push_back(a->bounds);
            if (hasB) dirty.push_back(b->bounds);
        }
    }
    // Many scattered changes (a burst of particles) are redrawn as one rectangle around them
    // all: merging hundreds pairwise would cost more than it saves.
    constexpr size_t kMostRectangles = 160;
    if (dirty.size() > kMostRectangles) {
        SDL_Rect all = dirty.front();
        for (const SDL_Rect& d : dirty) all = Union(all, d);
        dirty.assign(1, all);
    }
    Merge(dirty);
    // A redrawn rectangle takes in whole every draw that does not clip pixel-exactly.
    for (bool grown = true; grown;) {
        grown = false;
        for (const Command& c : now) {
            if (c.exact || Empty(c.bounds)) continue;
            for (SDL_Rect& d : dirty)
                if (Overlap(d, c.bounds) && !Contains(d, c.bounds)) {
                    d = Union(d, c.bounds);
                    grown = true;
                }
        }
        if (grown) Merge(dirty);
    }
    return dirty;
}

// Marks draws that later opaque draws hide wholly, and cuts a fill partly under one (the
// clear under a backdrop that leaves a strip) down to what shows: each pixel is written once.
void Painter::HideCovered() {
    // The largest opaque rectangles drawn after the draw at hand; a few are enough, as what
    // hides much is a backdrop or a panel.
    constexpr size_t kCovers = 6;
    std::vector<SDL_Rect> covers;
    for (size_t i = frame_.commands.size(); i-- > 0;) {
        Command& c = frame_.commands[i];
        c.hidden = false;
        c.partCount = 0;
        if (Empty(c.bounds)) continue;
        const SDL_Rect* under = nullptr;
        for (const SDL_Rect& r : covers) {
            if (Contains(r, c.bounds)) {
                c.hidden = true;
                break;
            }
            if (!under && Overlap(r, c.bounds)) under = &r;
        }
        if (c.hidden) continue;
        if (under && c.kind == Command::Kind::Fill && c.exact) {
            c.firstPart = static_cast<std::uint32_t>(frame_.parts.size());
            Subtract(c.bounds, *under, frame_.parts);
            c.partCount = static_cast<std::uint32_t>(frame_.parts.size()) - c.firstPart;
        }
        if (Empty(c.covers)) continue;
        if (covers.size() < kCovers) {
            covers.push_back(c.covers);
        } else {
            auto smallest =
                std::min_element(covers.begin(), covers.end(),
                                 [](const SDL_Rect& x, const SDL_Rect& y) { return Area(x) < Area(y); });
            if (Area(*smallest) < Area(c.covers)) *smallest = c.covers;
        }
    }
}

int Painter::Run(const Command& c, const SDL_Rect* within) {
    if (c.hidden) return 0;
    std::optional<SDL_Rect> clip;
    if (c.clipped) clip = c.clip;
    if (within) clip = clip ? Intersect(*clip, *within) : *within;
    if (clip && Empty(*clip)) return 0;
    auto apply = [&](const std::optional<SDL_Rect>& r) {
        const bool same = r.has_value() == applied_.has_value() && (!r || SameRect(*r, *applied_));
        if (!same) {
            SDL_RenderSetClipRect(r_, r ? &*r : nullptr);
            applied_ = r;
        }
    };
    if (c.partCount == 0) {
        apply(clip);
        Draw(c);
        return 1;
    }
    // A fill is exact however clipped: each part that shows is drawn as its own clip.
    int draws = 0;
    for (std::uint32_t i = 0; i < c.partCount; ++i) {
        SDL_Rect part = frame_.parts[c.firstPart + i];
        if (clip) part = Intersect(part, *clip);
        if (Empty(part)) continue;
        apply(part);
        Draw(c);
        ++draws;
    }
    return draws;
}

void Painter::Draw(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Copy:
            if (c.own) {
                Raster(c);
                break;
            }
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            if (c.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(r_, c.texture, &c.src, &c.dst);
            else
                SDL_RenderCopyExF(r_, c.texture, &c.src, &c.dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
            break;
        case Command::Kind::Geometry:
            if (c.own) {
                Raster(c);
                break;
            }
            if (c.texture) {
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
            }
            SDL_RenderGeometry(r_, c.texture, &frame_.vertices[c.first], static_cast<int>(c.count),
                               &frame_.indices[c.firstIndex], static_cast<int>(c.indexCount));
            break;
        case Command::Kind::Fill:
            SDL_SetRenderDrawBlendMode(r_, c.blend);
            SDL_SetRenderDrawColor(r_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(r_, &c.dst);
            break;
        case Command::Kind::Lines:
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderDrawLinesF(r_, &frame_.points[c.first], static_cast<int>(c.count));
            break;
    }
}

// Within SoftDraw's reach: its fixed point holds places up to 2^16 pixels off the screen.
bool Painter::InReach(SDL_FPoint p) {
    constexpr float kFar = 65536;
    return std::fabs(p.x) < kFar && std::fabs(p.y) < kFar;
}

float Painter::ArtReach(SDL_Texture* tex, int w, int h) const {
    if (IsOpaque(tex) || !Rasterises(tex)) return -1;
    if (const Ring* known = KnownRing(tex)) return known->outer;
    void* px = nullptr;
    int pitch = 0, tw = 0, th = 0;
    if (SDL_GetTextureUserData(tex) ||  // marked by someone else
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h ||
        SDL_LockTexture(tex, nullptr, &px, &pitch) != 0)
        return -1;
    const RasterSource src{px, pitch, w, h};
    auto ring = std::make_unique<Ring>(RingOf(src));
    SDL_UnlockTexture(tex);
    SDL_SetTextureUserData(tex, ring.get());
    const float outer = ring->outer;
    g_rings[tex] = std::move(ring);
    return outer;
}

bool Painter::Rasterises(SDL_Texture* tex) const {
    if (!surface_) return false;
    if (!tex) return true;
    Uint32 format = 0;
    int access = 0;
    return SDL_QueryTexture(tex, &format, &access, nullptr, nullptr) == 0 &&
           format == SDL_PIXELFORMAT_ARGB8888 && access == SDL_TEXTUREACCESS_STREAMING;
}

void Painter::Raster(const Command& c) {
    // What SDL has queued lies under these triangles.
    SDL_RenderFlush(r_);
    SDL_Rect clip{0, 0, surface_->w, surface_->h};
    if (applied_) clip = Intersect(clip, *applied_);
    if (Empty(clip)) return;
    RasterSource src;
    void* px = nullptr;
    if (c.texture) {
        if (SDL_QueryTexture(c.texture, nullptr, nullptr, &src.w, &src.h) != 0 ||
            SDL_LockTexture(c.texture, nullptr, &px, &src.pitch) != 0)
            return;
        src.pixels = px;
        if (const Ring* ring = KnownRing(c.texture)) src.ring = *ring;
    }
    const SDL_Rect to{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                      static_cast<int>(c.dst.h)};
    if (c.kind == Command::Kind::Copy && (to.w != c.src.w || to.h != c.src.h)) {
        ScaledCopy(surface_, clip, to, src, c.src, c.color, c.blend == SDL_BLENDMODE_BLEND);
    } else if (c.kind == Command::Kind::Copy) {
        // Only what lies inside the texture is read.
        int x = static_cast<int>(std::floor(c.dst.x)), y = static_cast<int>(std::floor(c.dst.y));
        SDL_Rect from = c.src;
        if (from.x < 0) x -= from.x, from.w += from.x, from.x = 0;
        if (from.y < 0) y -= from.y, from.h += from.y, from.y = 0;
        from.w = std::min(from.w, src.w - from.x), from.h = std::min(from.h, src.h - from.y);
        if (from.w > 0 && from.h > 0)
            Copy(surface_, clip, x, y, src, from, c.color, c.blend == SDL_BLENDMODE_BLEND);
    } else {
        RasterTriangles(surface_, clip, c.texture ? &src : nullptr, c.color, &frame_.vertices[c.first],
                        &frame_.indices[c.firstIndex], static_cast<int>(c.indexCount));
    }
    if (c.texture) SDL_UnlockTexture(c.texture);
}

FrameDrawn Painter::Finish(bool keepsLastFrame, bool redrawParts) {
    FrameDrawn drawn;
    if (!recording_) return drawn;
    redrawn_.clear();
    const long screen = static_cast<long>(width_) * height_;
    std::vector<SDL_Rect> dirty;
    // Textures let go since the last frame: where the last frame drew one, a new texture at its
    // address may hold other pixels. Too many to tell apart: all is redrawn.
    const std::uint64_t gone = g_destroyed - previousDestroyed_;
    gone_.clear();
    if (gone <= g_destroyedLately.size()) {
        gone_.assign(g_destroyedLately.end() - static_cast<long>(gone), g_destroyedLately.end());
        std::sort(gone_.begin(), gone_.end());
    }
    bool whole = !keepsLastFrame || !havePrevious_ || previousW_ != width_ || previousH_ != height_ ||
                 gone > g_destroyedLately.size();
    if (!whole) {
        dirty = Changed();
        long area = 0;
        for (const SDL_Rect& d : dirty) area += Area(d);  // within the screen, as every draw's bounds are
        // Past most of the screen, one pass over everything costs less than many clipped ones.
        whole = !dirty.empty() && (!redrawParts || area * 10 > screen * 7);
        drawn.unchanged = dirty.empty();
        drawn.pixels = area;
    }
    if (!drawn.unchanged) {
        HideCovered();
        // SDL's own clip state is unknown between frames.
        SDL_RenderSetClipRect(r_, nullptr);
        applied_.reset();
        if (whole) {
            drawn.pixels = screen;
            for (const Command& c : frame_.commands) drawn.draws += Run(c, nullptr);
        } else {
            for (const SDL_Rect& d : dirty)
                for (const Command& c : frame_.commands)
                    if (Overlap(c.bounds, d)) drawn.draws += Run(c, &d);
            redrawn_ = std::move(dirty);
        }
        SDL_RenderSetClipRect(r_, nullptr);
        applied_.reset();
        SDL_RenderFlush(r_);
    }
    drawn.whole = whole;

    std::swap(frame_, previous_);
    frame_.clear();
    havePrevious_ = true;
    previousW_ = width_;
    previousH_ = height_;
    // Taken before the waiting textures go, so that the next frame sees them gone.
    previousDestroyed_ = g_destroyed;
    recording_ = false;
    EndRecording();
    return drawn;
}

void Painter::Pie(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, float cu, float cv,
                  float a0, float a1, Color tint) {
    if (a1 <= a0 || tint.a <= 0) return;
    constexpr float kTwoPi = 2 * kPi;
    if (a1 - a0 >= kTwoPi - 1e-5f) {
        if (tex)
            Image(tex, texW, texH, src, q, tint);
        else
            Fill(q, tint);
        return;
    }
    // Where a ray from the centre leaves the unit square.
    auto hit = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        float t = 1e9f;
        if (dx > 1e-7f) t = std::min(t, (1 - cu) / dx);
        if (dx < -1e-7f) t = std::min(t, -cu / dx);
        if (dy > 1e-7f) t = std::min(t, (1 - cv) / dy);
        if (dy < -1e-7f) t = std::min(t, -cv / dy);
        return Vector2{cu + dx * t, cv + dy * t};
    };
    std::vector<std::pair<float, Vector2>> rim;
    rim.push_back({a0, hit(a0)});
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vector2 c : corners) {
        if (Near(c.x, cu) && Near(c.y, cv)) continue;
        float a = std::atan2(c.y - cv, c.x - cu);
        while (a < a0) a += kTwoPi;
        while (a >= a0 + kTwoPi) a -= kTwoPi;
        if (a > a0 && a < a1) rim.push_back({a, c});
    }
    rim.push_back({a1, hit(a1)});
    std::sort(rim.begin() + 1, rim.end() - 1, [](auto& x, auto& y) { return x.first < y.first; });

    std::vector<Vector2> pos, uv;
    std::vector<int> idx;
    auto add = [&](Vector2 f) {
        pos.push_back(q.At(f.x, f.y));
        // Texture coordinates: src rectangle, rows from the top.
        uv.push_back({(src.x + f.x * src.w) / texW, (src.y + (1 - f.y) * src.h) / texH});
        return static_cast<int>(pos.size()) - 1;
    };
    int centre = add({cu, cv});
    int prev = add(rim.front().second);
    for (size_t i = 1; i < rim.size(); ++i) {
        int cur = add(rim[i].second);
        idx.insert(idx.end(), {centre, prev, cur});
        prev = cur;
    }
    Triangles(tex, pos, uv, {tint}, idx);
}

}  // namespace engine::sdl
