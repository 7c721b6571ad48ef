#include "engine/backend/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
constexpr float kEps = 0.01f;
bool Near(float a, float b) { return std::fabs(a - b) < kEps; }
}  // namespace

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

namespace {
char g_opaqueMarker;
}
void MarkOpaque(SDL_Texture* t) { SDL_SetTextureUserData(t, &g_opaqueMarker); }
bool IsOpaque(SDL_Texture* t) { return SDL_GetTextureUserData(t) == &g_opaqueMarker; }
bool IsOpaque(SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (!f->Amask) return true;
    if (f->BytesPerPixel == 4 && !SDL_MUSTLOCK(s)) {
        // Read the alpha bits in place: a converted copy of a screen-sized backdrop is 8 MB.
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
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

void Painter::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    drawCalls_ = 0;
    SDL_RenderSetClipRect(r_, nullptr);
}

void Painter::Clip(std::optional<Rect> r) {
    if (!r) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(r->x)), x1 = static_cast<int>(std::ceil(r->x + r->width));
    int yTop = static_cast<int>(std::floor(height_ - (r->y + r->height)));
    int yBottom = static_cast<int>(std::ceil(height_ - r->y));
    SDL_Rect c{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
    SDL_RenderSetClipRect(r_, &c);
}

void Painter::Image(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, Color tint) {
    if (!tex || tint.a <= 0 || src.w <= 0 || src.h <= 0) return;
    bool axisAligned = Near(q.bl.x, q.tl.x) && Near(q.br.x, q.tr.x) && Near(q.bl.y, q.br.y) && Near(q.tl.y, q.tr.y);
    if (!axisAligned) {
        Geometry(tex, texW, texH, src, q, tint);
        return;
    }
    SDL_Color c = sdl::ToSdl(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_SetTextureBlendMode(tex, c.a == 255 && IsOpaque(tex) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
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
               std::max(1, static_cast<int>(std::lround(src.w))), std::max(1, static_cast<int>(std::lround(src.h)))};
    int flip = SDL_FLIP_NONE;
    if (q.br.x < q.bl.x) flip |= SDL_FLIP_HORIZONTAL;
    if (q.tl.y < q.bl.y) flip |= SDL_FLIP_VERTICAL;
    ++drawCalls_;
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r_, tex, &s, &dst);
    else
        SDL_RenderCopyExF(r_, tex, &s, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Painter::Geometry(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, Color tint) {
    SDL_Color c = sdl::ToSdl(tint);
    float u0 = Mathf::Clamp01(src.x / texW), u1 = Mathf::Clamp01((src.x + src.w) / texW);
    float vTop = Mathf::Clamp01(src.y / texH), vBottom = Mathf::Clamp01((src.y + src.h) / texH);
    SDL_Vertex v[4] = {
        {ToSdl(q.bl), c, {u0, vBottom}},
        {ToSdl(q.br), c, {u1, vBottom}},
        {ToSdl(q.tr), c, {u1, vTop}},
        {ToSdl(q.tl), c, {u0, vTop}},
    };
    static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    ++drawCalls_;
    SDL_RenderGeometry(r_, tex, v, 4, kIdx, 6);
}

void Painter::Sliced(SDL_Texture* tex, int texW, int texH, float bl, float bb, float br, float bt, const Quad& q,
                     float ul, float ur, float vb, float vt, Color tint) {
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
    SDL_Color c = sdl::ToSdl(col);
    bool axisAligned = Near(q.bl.x, q.tl.x) && Near(q.br.x, q.tr.x) && Near(q.bl.y, q.br.y) && Near(q.tl.y, q.tr.y);
    if (axisAligned) {
        float left = std::min(q.bl.x, q.br.x), right = std::max(q.bl.x, q.br.x);
        float bottom = std::min(q.bl.y, q.tl.y), top = std::max(q.bl.y, q.tl.y);
        SDL_FRect dst{left, static_cast<float>(height_) - top, right - left, top - bottom};
        // Opaque fills need no blending (much faster in software).
        SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        ++drawCalls_;
        SDL_RenderFillRectF(r_, &dst);
        return;
    }
    Geometry(nullptr, 1, 1, {0, 0, 1, 1}, q, col);
}

void Painter::Outline(const Quad& q, Color col) {
    SDL_Color c = sdl::ToSdl(col);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_FPoint pts[5] = {ToSdl(q.bl), ToSdl(q.br), ToSdl(q.tr), ToSdl(q.tl), ToSdl(q.bl)};
    ++drawCalls_;
    SDL_RenderDrawLinesF(r_, pts, 5);
}

void Painter::Placeholder(const Quad& q) {
    Color magenta{1, 0, 1, 1};
    Outline(q, magenta);
    // A second, inset outline so the placeholder stays visible when scaled down.
    Quad inset = q.Sub(0.03f, 0.03f, 0.97f, 0.97f);
    Outline(inset, magenta);
    SDL_FPoint d1[2] = {ToSdl(q.bl), ToSdl(q.tr)};
    SDL_FPoint d2[2] = {ToSdl(q.br), ToSdl(q.tl)};
    SDL_RenderDrawLinesF(r_, d1, 2);
    SDL_RenderDrawLinesF(r_, d2, 2);
}

void Painter::Triangles(SDL_Texture* tex, const std::vector<Vector2>& pos, const std::vector<Vector2>& uv,
                        const std::vector<Color>& colors, const std::vector<int>& indices) {
    if (pos.empty() || indices.size() < 3) return;
    verts_.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        Vector2 t = i < uv.size() ? uv[i] : Vector2{};
        Color c = colors.empty() ? Color::White() : colors[std::min(i, colors.size() - 1)];
        verts_[i] = {ToSdl(pos[i]), sdl::ToSdl(c), {Mathf::Clamp01(t.x), Mathf::Clamp01(t.y)}};
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    ++drawCalls_;
    SDL_RenderGeometry(r_, tex, verts_.data(), static_cast<int>(verts_.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void Painter::Pie(SDL_Texture* tex, int texW, int texH, TexRect src, const Quad& q, float cu, float cv, float a0,
                  float a1, Color tint) {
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
