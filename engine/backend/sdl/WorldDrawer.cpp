/*
 * Turns camera passes into painter calls in screen pixels, with y growing upwards. DrawPass builds
 * one ViewMap per pass and hands each item, in list order, to the method for its kind. Flat items
 * go from local to world through ItemMap and then to the screen through ViewMap, and the size that
 * comes out decides how large a texture is asked of the art or text cache. ClearsScreen and
 * BackdropCoversScreen let a caller find out beforehand whether clearing can be skipped; the
 * latter builds its request with the same helpers as the drawing, so both must change together.
 * Lines and meshes share the scratch vertex buffers, which are refilled for each item.
 */
#include "engine/backend/sdl/WorldDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine::sdl {

namespace {
// Multiplies channel by channel, alpha included, so a half transparent particle in a half
// transparent item comes out at 0.5 * 0.5 = 0.25.
Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
float Dist(Vector2 a, Vector2 b) {
    return (a - b).Length();
}
}  // namespace

ViewMap ViewMap::For(const CameraPass& pass) {
    ViewMap m;
    m.centre = {pass.pixelRect.x + pass.pixelRect.width * 0.5f,
                pass.pixelRect.y + pass.pixelRect.height * 0.5f};
    m.eye = pass.position.xy();
    // The orthographic size is half the visible height: a rectangle 1080 pixels high with size 5
    // gives 1080 / 10 = 108 pixels per unit. A size of zero or less gives 0, which DrawPass takes
    // as a sign to draw no items.
    m.ppu = pass.orthographicSize > 0 ? pass.pixelRect.height / (2 * pass.orthographicSize) : 0;
    // The world turns against the camera: with the camera rolled by 90 degrees, a point one unit
    // to the right of the eye maps to (0, -1), straight below the centre.
    float a = -pass.rotationZ * kDeg2Rad;
    m.cs = std::cos(a);
    m.sn = std::sin(a);
    return m;
}

// Keeps just the x, y and the roll about z, which is enough for flat items; DrawMesh uses the full
// transform instead. Scale is applied before the roll, so a negative scale mirrors the item along
// its own axes.
ItemMap ItemMap::For(const DrawItem& item) {
    ItemMap m;
    m.pos = item.position.xy();
    m.scale = item.scale.xy();
    float a = item.rotationZ * kDeg2Rad;
    m.cs = std::cos(a);
    m.sn = std::sin(a);
    return m;
}

WorldDrawer::WorldDrawer(Painter& painter, ArtCache& art, TextCache& text, FontTextMetrics& metrics)
    : painter_(painter), art_(art), text_(text), metrics_(metrics) {}

// The dot is the one texture created and owned here. This has to run while the SDL renderer still
// exists, because SDL frees a renderer's textures along with it.
WorldDrawer::~WorldDrawer() {
    if (dot_) DestroyTexture(dot_);
}

// Built on first use and then kept. On failure dot_ stays null, so the next call tries again.
SDL_Texture* WorldDrawer::Dot() {
    if (dot_) return dot_;
    // A soft round dot for particles without art.
    constexpr int n = 64;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at pixel centres, which keeps the dot symmetric: for n = 64 the first column
            // lies at -0.984 and the last at +0.984.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // The corners lie further than 1 from the centre and would go negative, so they are
            // clamped to fully transparent.
            float a = Mathf::Clamp01(1 - d);
            // Smoothstep flattens the falloff at the centre and at the rim: an alpha of 0.5 stays
            // 0.5, while 0.25 drops to about 0.16.
            a = a * a * (3 - 2 * a);
            // The pitch is in bytes and may include padding, hence the division by 4 to index
            // 32-bit pixels. The colour is white with alpha in the top byte, so the particle's
            // tint alone sets the hue.
            px[y * (s->pitch / 4) + x] = (static_cast<Uint32>(a * 255) << 24) | 0xFFFFFFu;
        }
    dot_ = SDL_CreateTextureFromSurface(painter_.renderer(), s);
    SDL_FreeSurface(s);
    if (dot_) {
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
    }
    return dot_;
}

bool WorldDrawer::ClearsScreen(const CameraPass& pass, int screenW, int screenH) {
    const Rect& r = pass.pixelRect;
    // A rectangle reaching past the screen edges counts as full too. DrawPass repeats this test to
    // decide on clipping, so keep the two in step.
    bool full = r.x <= 0 && r.y <= 0 && r.x + r.width >= screenW && r.y + r.height >= screenH;
    return full && pass.clearFlags == CameraClearFlags::SolidColor;
}

void WorldDrawer::DrawPass(const CameraPass& pass, int screenW, int screenH, bool cleared) {
    const Rect& r = pass.pixelRect;
    bool full = r.x <= 0 && r.y <= 0 && r.x + r.width >= screenW && r.y + r.height >= screenH;
    // A partial pass is clipped so neither its background nor its items spill into the rest of the
    // screen; the clip is lifted again at the end.
    if (!full) painter_.Clip(r);
    if (pass.clearFlags == CameraClearFlags::SolidColor && !cleared) {
        Color bg = pass.backgroundColor;
        // The background's own alpha is ignored, so the fill replaces what lies beneath instead of
        // blending with it.
        bg.a = 1;
        painter_.Fill(
            {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}, bg);
    }
    for (const VideoPlayer* v : pass.videos) {
        // The insert reports true just the first time a clip name is seen, so each clip is warned
        // about once in this drawer's lifetime and not once a frame.
        if (v && warnedVideos_.insert(v->clip).second)
            Log::Warning("video '" + v->clip + "' is not shown: this build decodes no video");
    }
    ViewMap view = ViewMap::For(pass);
    // With zero pixels per unit all points would fall on the centre, so the items are skipped; the
    // clearing above has still been done.
    if (view.ppu > 0) {
        for (const DrawItem& item : pass.items) {
            // The kind decides which accessor is called, and its result is dereferenced directly,
            // so kind and payload have to agree.
            switch (item.kind) {
                case DrawKind::Sprite:
                    DrawSprite(item, *item.sprite(), view);
                    break;
                case DrawKind::Text:
                    DrawText(item, *item.text(), view);
                    break;
                case DrawKind::Particles:
                    DrawParticles(item, *item.particles(), view);
                    break;
                case DrawKind::Line:
                    DrawLine(item, *item.line(), view);
                    break;
                case DrawKind::Mesh:
                    DrawMesh(item, *item.mesh(), view);
                    break;
            }
        }
    }
    // Without this the clip would carry over to whatever is painted after this pass.
    if (!full) painter_.Clip(std::nullopt);
}

ArtCache::Want WorldDrawer::WantFor(const ArtCache::Natural& nat, const Quad& q, Color tint) {
    ArtCache::Want want;
    want.tint = tint;
    float wpx = Dist(q.bl, q.br), hpx = Dist(q.bl, q.tl);
    // The axis stretched most sets the scale, so neither axis gets too few pixels: 400x100 art
    // drawn at 200x100 has ratios 0.5 and 1, giving a long side of 400.
    want.longSide = std::max(wpx / nat.width, hpx / nat.height) * std::max(nat.width, nat.height);
    // Worth rasterising at exactly this size (stretched as drawn) once it is asked for
    // repeatedly; turned art too, once it has held its size a while. Sheared art keeps its
    // bucket.
    const Vector2 u = q.br - q.bl, v = q.tl - q.bl;
    // A hundredth of a pixel absorbs the rounding left by the sine and cosine.
    const bool axisAligned = std::fabs(u.y) < 0.01f && std::fabs(v.x) < 0.01f;
    want.turned = !axisAligned;
    // The dot product is compared with the product of the side lengths, so the test is on the
    // angle and not on the size: sides within about 0.06 degrees of a right angle pass. A sheared
    // quad leaves the exact size unset.
    if (axisAligned || std::fabs(u.x * v.x + u.y * v.y) < 1e-3f * wpx * hpx) {
        want.exactW = static_cast<int>(std::lround(wpx));
        want.exactH = static_cast<int>(std::lround(hpx));
    }
    return want;
}

// The three outputs are written only just before returning true. On false, want still asks for the
// whole art and shown keeps what the caller put in it, which both callers count on.
bool WorldDrawer::CropToScreen(const ArtCache::Natural& nat, const Quad& q, ArtCache::Want& want,
                               TexRect& src, Quad& shown) const {
    const float sw = static_cast<float>(painter_.width()), sh = static_cast<float>(painter_.height());
    if (!nat.svg || want.exactW <= 0 || want.exactH <= 0 || sw <= 0 || sh <= 0) return false;
    if (!(q.bl.x < q.br.x && q.bl.y < q.tl.y)) return false;  // flipped: drawn whole
    // The steps below intersect upright rectangles, which a turned quad is not.
    if (want.turned) return false;
    // Only art well beyond the screen: a backdrop covering a wide window, say.
    const float whole = static_cast<float>(want.exactW) * static_cast<float>(want.exactH);
    // On a 1920x1080 screen the art has to cover at least 2,592,000 pixels before cropping is
    // considered.
    if (whole < 1.25f * sw * sh) return false;
    const float vx0 = std::max(0.0f, q.bl.x), vx1 = std::min(sw, q.br.x);
    const float vy0 = std::max(0.0f, q.bl.y), vy1 = std::min(sh, q.tl.y);
    if (vx1 <= vx0 || vy1 <= vy0) return false;
    // With more than four fifths of the art visible, a crop would save too little.
    if ((vx1 - vx0) * (vy1 - vy0) > 0.8f * whole) return false;
    // The visible part in the art's pixels (rows from the top), widened to a coarse grid so a
    // view that moves a little keeps its texture.
    constexpr int kGrid = 128;
    // Worked example: a left edge at -300 on a screen 1920 wide gives px0 = 300 and px1 = 2220. On
    // the 128 grid the crop then runs from 256 to 2304, provided the art is at least that wide.
    const int px0 = static_cast<int>(std::floor(vx0 - q.bl.x)),
              px1 = static_cast<int>(std::ceil(vx1 - q.bl.x));
    // Screen y grows upwards but art rows count from the top, so the upper visible edge gives the
    // first row.
    const int py0 = static_cast<int>(std::floor(q.tl.y - vy1)),
              py1 = static_cast<int>(std::ceil(q.tl.y - vy0));
    const int cx0 = px0 / kGrid * kGrid, cy0 = py0 / kGrid * kGrid;
    // Rounding up to the grid can overshoot the art, so the end is held to its full size.
    const int cx1 = std::min(want.exactW, (px1 + kGrid - 1) / kGrid * kGrid);
    const int cy1 = std::min(want.exactH, (py1 + kGrid - 1) / kGrid * kGrid);
    if (cx1 <= cx0 || cy1 <= cy0) return false;
    want.cropX = cx0, want.cropY = cy0, want.cropW = cx1 - cx0, want.cropH = cy1 - cy0;
    // The source is relative to the crop's corner. In the example above it starts at 300 - 256 =
    // 44 and is 1920 wide.
    src = {static_cast<float>(px0 - cx0), static_cast<float>(py0 - cy0),
           static_cast<float>(std::min(px1, cx1) - px0), static_cast<float>(std::min(py1, cy1) - py0)};
    // The quad is rebuilt from whole art pixels and not from the clamped screen edges, so source
    // and target have the same size and the art is not resampled. With a left edge at -300.4 the
    // quad starts at -0.4, slightly off screen.
    const float x0 = q.bl.x + static_cast<float>(px0), x1 = q.bl.x + static_cast<float>(px0) + src.w;
    const float y1 = q.tl.y - static_cast<float>(py0), y0 = q.tl.y - static_cast<float>(py0) - src.h;
    shown = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    return true;
}

void WorldDrawer::DrawArt(const std::string& sprite, const Quad& q, Color tint) {
    if (sprite.empty()) {
        painter_.Fill(q, tint);
        return;
    }
    const auto& nat = art_.NaturalSize(sprite);
    // Tested before the alpha, so missing art shows its placeholder even when the tint is fully
    // transparent.
    if (nat.missing) {
        painter_.Placeholder(q);
        return;
    }
    if (tint.a <= 0) return;
    ArtCache::Want want = WantFor(nat, q, tint);
    TexRect src;
    Quad shown = q;
    // On success this narrows want, so it has to come before the cache request.
    bool part = CropToScreen(nat, q, want, src, shown);
    auto tex = art_.Get(sprite, want);
    if (!tex.texture) {
        painter_.Placeholder(q);
        return;
    }
    // The whole texture is stretched over the quad, so one of a different size than asked for
    // still fills it.
    if (!part) src = {0, 0, float(tex.width), float(tex.height)};
    // A texture with the tint baked in is drawn with white, or the colour would be applied twice.
    painter_.Image(tex.texture, tex.width, tex.height, src, shown, tex.tintBaked ? Color::White() : tint);
}

// The borders are in art pixels, while ul, ur, vb and vt are positions of the cuts across the
// quad, measured from its left and bottom edges. The right corner therefore spans 1 - ur and the
// top one 1 - vt.
void WorldDrawer::DrawSlicedArt(const std::string& sprite, const Quad& q, Color tint, float left,
                                float bottom, float right, float top, float ul, float ur, float vb,
                                float vt) {
    if (sprite.empty()) {
        painter_.Fill(q, tint);
        return;
    }
    const auto& nat = art_.NaturalSize(sprite);
    if (nat.missing) {
        painter_.Placeholder(q);
        return;
    }
    float wpx = Dist(q.bl, q.br), hpx = Dist(q.bl, q.tl);
    // Rasterise so the corners come out at about one texture pixel per screen pixel.
    float scale = 0;
    // Screen pixels per art pixel in the left corner: a quad 200 pixels wide with ul = 0.2 has a
    // 40 pixel corner, so a 20 pixel border needs scale 2. The largest need among the four borders
    // wins.
    if (left > 0) scale = std::max(scale, ul * wpx / left);
    if (right > 0) scale = std::max(scale, (1 - ur) * wpx / right);
    if (bottom > 0) scale = std::max(scale, vb * hpx / bottom);
    if (top > 0) scale = std::max(scale, (1 - vt) * hpx / top);
    // No border gave a scale, so fall back to the stretch of the whole art.
    if (scale <= 0) scale = std::max(wpx / nat.width, hpx / nat.height);
    if (tint.a <= 0) return;
    ArtCache::Want want;
    want.longSide = scale * std::max(nat.width, nat.height);
    want.tint = tint;
    // Unturned on the software renderer: one composed texture instead of nine scaled pieces.
    bool axisAligned = std::fabs(q.bl.x - q.tl.x) < 0.01f && std::fabs(q.bl.y - q.br.y) < 0.01f;
    if (axisAligned) {
        ArtCache::Want exact = want;
        exact.exactW = static_cast<int>(std::lround(wpx));
        exact.exactH = static_cast<int>(std::lround(hpx));
        // Both border arrays run left, bottom, right, top, the source in art pixels and the target
        // in whole screen pixels.
        const float srcBorder[4] = {left, bottom, right, top};
        const int dstBorder[4] = {
            static_cast<int>(std::lround(ul * wpx)), static_cast<int>(std::lround(vb * hpx)),
            static_cast<int>(std::lround((1 - ur) * wpx)), static_cast<int>(std::lround((1 - vt) * hpx))};
        auto whole = art_.GetSliced(sprite, exact, srcBorder, dstBorder);
        // Without a composed texture, control falls through to the nine-piece drawing below.
        if (whole.texture) {
            painter_.Image(whole.texture, whole.width, whole.height,
                           {0, 0, float(whole.width), float(whole.height)}, q,
                           whole.tintBaked ? Color::White() : tint);
            return;
        }
    }
    auto tex = art_.Get(sprite, want);
    if (!tex.texture) {
        painter_.Placeholder(q);
        return;
    }
    // Borders are given at the art's natural size, so they are scaled to the texture received: 100
    // pixel wide art rasterised at 200 turns a border of 20 into 40.
    float kx = static_cast<float>(tex.width) / nat.width, ky = static_cast<float>(tex.height) / nat.height;
    painter_.Sliced(tex.texture, tex.width, tex.height, left * kx, bottom * ky, right * kx, top * ky, q, ul,
                    ur, vb, vt, tex.tintBaked ? Color::White() : tint);
}

Quad WorldDrawer::SpriteQuad(const DrawItem& item, const SpriteRenderer& s, const ViewMap& view) {
    ItemMap local = ItemMap::For(item);
    // The item's position is the centre of the sprite.
    Vector2 h = s.size * 0.5f;
    auto P = [&](float x, float y) { return view(local({x, y})); };
    Quad q{P(-h.x, -h.y), P(h.x, -h.y), P(h.x, h.y), P(-h.x, h.y)};
    // A flip swaps which corner is which while the quad covers the same area, so the art comes out
    // mirrored. CropToScreen recognises this by the left corner lying right of the right one.
    if (s.flipX) q = {q.br, q.bl, q.tl, q.tr};
    if (s.flipY) q = {q.tl, q.tr, q.br, q.bl};
    return q;
}

bool WorldDrawer::BackdropCoversScreen(const CameraPass& pass, int screenW, int screenH) {
    if (pass.items.empty() || pass.items.front().kind != DrawKind::Sprite) return false;
    // Items are painted in list order, so the first one lies behind the others.
    const DrawItem& item = pass.items.front();
    const SpriteRenderer& s = *item.sprite();
    if (s.sprite.empty() || s.drawMode != SpriteDrawMode::Simple || item.color.a < 1) return false;
    ViewMap view = ViewMap::For(pass);
    Quad q = SpriteQuad(item, s, view);
    // Flips and negative scales swap the corners, so the extent is taken with min and max.
    float left = std::min(q.bl.x, q.br.x), right = std::max(q.bl.x, q.br.x);
    float bottom = std::min(q.bl.y, q.tl.y), top = std::max(q.bl.y, q.tl.y);
    bool axisAligned = std::fabs(q.bl.x - q.tl.x) < 0.01f && std::fabs(q.bl.y - q.br.y) < 0.01f;
    // Edges may fall short of the screen by up to half a pixel and still count as covering it.
    if (!axisAligned || left > 0.5f || bottom > 0.5f || right < screenW - 0.5f || top < screenH - 0.5f)
        return false;
    const auto& nat = art_.NaturalSize(s.sprite);
    if (nat.missing) return false;
    ArtCache::Want want = WantFor(nat, q, item.color);
    TexRect src;
    Quad shown;
    // The result can be ignored: on false, want still asks for the whole art, just as in DrawArt.
    CropToScreen(nat, q, want, src, shown);  // the same texture the drawing will use
    auto tex = art_.Get(s.sprite, want);
    // A failed fetch counts as not covering, so the caller still clears the screen.
    return tex.texture && IsOpaque(tex.texture);
}

void WorldDrawer::DrawSprite(const DrawItem& item, const SpriteRenderer& s, const ViewMap& view) {
    Quad q = SpriteQuad(item, s, view);
    // A sliced sprite without art has nothing to slice and is drawn as a plain rectangle by
    // DrawArt.
    if (s.drawMode == SpriteDrawMode::Sliced && !s.sprite.empty()) {
        Vector4 c = s.SlicedCornersWorld();
        // The corners are in world units and become fractions of the size: with a width of 4 and
        // corners of 1 on both sides, the cuts are at 0.25 and 0.75. A zero size would divide by
        // zero, hence the return below.
        float w = std::fabs(s.size.x), hh = std::fabs(s.size.y);
        if (w <= 0 || hh <= 0) return;
        DrawSlicedArt(s.sprite, q, item.color, s.border.left, s.border.bottom, s.border.right, s.border.top,
                      c.x / w, 1 - c.z / w, c.y / hh, 1 - c.w / hh);
        return;
    }
    DrawArt(s.sprite, q, item.color);
}

void WorldDrawer::DrawText(const DrawItem& item, const TextMesh& t, const ViewMap& view) {
    if (t.text.empty() || item.color.a <= 0) return;
    const float fs = static_cast<float>(t.effectiveFontSize());
    const float wupp = t.worldUnitsPerPixel();
    // Layout is measured at the nominal font size in local units, so the block's extent and line
    // spacing do not depend on the zoom; only the raster size does.
    Vector2 size = metrics_.Measure(t.text, t.font, fs) * wupp;
    Vector2 origin = TextMesh::AnchorOrigin(t.anchor, size);
    // Rasterise at the size the em comes out on screen, so text stays sharp at any zoom.
    float emOnScreen = fs * wupp * std::fabs(item.scale.y) * view.ppu;
    // Written as a negation so that a NaN is rejected as well as text smaller than half a pixel.
    if (!(emOnScreen >= 0.5f)) return;
    // Above 512 pixels the texture stops growing and is stretched instead.
    int raster = std::clamp(static_cast<int>(std::lround(emOnScreen)), 1, 512);
    // Undoes the choice of raster size: an em of 3.2 units takes 0.1 units per texel at raster 32
    // and 0.05 at 64, so the text keeps its size in the world.
    float localPerTexel = fs * wupp / static_cast<float>(raster);
    float lineSkip = metrics_.LineSkip(t.font, fs) * wupp;
    ItemMap local = ItemMap::For(item);
    auto P = [&](float x, float y) { return view(local({x, y})); };
    float align =
        t.alignment == TextAlignment::Left ? 0.0f : (t.alignment == TextAlignment::Center ? 0.5f : 1.0f);

    SplitLines(t.text, lines_);
    for (size_t i = 0; i < lines_.size(); ++i) {
        const TextCache::Entry* e = text_.Get(t.font, raster, lines_[i], item.color);
        // The line is skipped but its index still counts, so the lines after it keep their places.
        if (!e) continue;
        float w = e->width * localPerTexel, h = e->height * localPerTexel;
        float x0 = origin.x + (size.x - w) * align;
        float top = origin.y + size.y - static_cast<float>(i) * lineSkip;
        Quad q{P(x0, top - h), P(x0 + w, top - h), P(x0 + w, top), P(x0, top)};
        painter_.Image(e->texture, e->width, e->height, {0, 0, float(e->width), float(e->height)}, q,
                       e->tintBaked ? Color::White() : item.color);
    }
}

void WorldDrawer::DrawParticles(const DrawItem& item, const ParticleSystem& p, const ViewMap& view) {
    const auto& ps = p.particles();
    if (ps.empty()) return;
    float sx = std::fabs(item.scale.x), sy = std::fabs(item.scale.y);
    float biggest = 0;
    // The particles share one texture, rasterised for the largest of them.
    for (const Particle& q : ps) biggest = std::max(biggest, q.size);
    SDL_Texture* tex = nullptr;
    int tw = 1, th = 1;
    bool placeholder = false;
    if (p.sprite.empty()) {
        tex = Dot();
        // Has to match the side length n used in Dot.
        tw = th = 64;
    } else {
        const auto& nat = art_.NaturalSize(p.sprite);
        auto t =
            nat.missing ? ArtCache::Texture{} : art_.Get(p.sprite, biggest * std::max(sx, sy) * view.ppu);
        tex = t.texture;
        tw = t.width;
        th = t.height;
        placeholder = !tex;
    }
    // Recovers the view's roll from its sine and cosine, because the quads are built directly in
    // pixels and do not pass through the view's rotation.
    float camRoll = std::atan2(view.sn, view.cs);
    // The item's own rotation is added only for particles simulated in its local space.
    float localRoll = p.simulationSpace == ParticleSpace::Local ? item.rotationZ : 0;
    for (const Particle& q : ps) {
        Vector2 c = view(p.WorldPosition(q).xy());
        float hx = q.size * sx * view.ppu * 0.5f, hy = q.size * sy * view.ppu * 0.5f;
        // Skips particles less than a tenth of a pixel across in both directions; a long thin one
        // is still drawn.
        if (hx < 0.05f && hy < 0.05f) continue;
        float a = (q.rotation + localRoll) * kDeg2Rad + camRoll;
        float cs = std::cos(a), sn = std::sin(a);
        auto P = [&](float x, float y) { return c + Vector2{x * cs - y * sn, x * sn + y * cs}; };
        Quad quad{P(-hx, -hy), P(hx, -hy), P(hx, hy), P(-hx, hy)};
        if (placeholder) {
            painter_.Placeholder(quad);
            continue;
        }
        painter_.Image(tex, tw, th, {0, 0, float(tw), float(th)}, quad, Mul(q.color, item.color));
    }
}

void WorldDrawer::DrawLine(const DrawItem& item, const LineRenderer& l, const ViewMap& view) {
    std::vector<Vector3> world = l.WorldPositions();
    // Closes the loop by repeating the first point. With two points this would merely retrace the
    // same segment.
    if (l.loop && world.size() > 2) world.push_back(world.front());
    size_t n = world.size();
    if (n < 2) return;
    std::vector<Vector2> s(n);
    std::vector<float> dist(n, 0);
    for (size_t i = 0; i < n; ++i) {
        s[i] = view(world[i].xy());
        // Length is measured in world units, so the texture's repeats and the width profile stay
        // fixed to the line as the camera zooms.
        if (i) dist[i] = dist[i - 1] + (world[i] - world[i - 1]).Length();
    }
    float total = dist.back();
    // Mitred edges: the offset at a joint is along the mean of the neighbouring normals.
    auto normal = [&](size_t a, size_t b) {
        Vector2 d = s[b] - s[a];
        float len = d.Length();
        // Coinciding points have no direction, so an arbitrary unit normal stands in and the
        // division by zero is avoided.
        return len > 1e-6f ? Vector2{-d.y / len, d.x / len} : Vector2{0, 1};
    };
    std::vector<Vector2> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        // The end points have a single neighbouring segment and use its normal for both sides.
        Vector2 nPrev = i > 0 ? normal(i - 1, i) : normal(0, 1);
        Vector2 nNext = i + 1 < n ? normal(i, i + 1) : normal(n - 2, n - 1);
        Vector2 m = nPrev + nNext;
        float ml = m.Length();
        // At a full reversal the two normals cancel out, so the next segment's normal is used
        // alone.
        m = ml > 1e-6f ? m / ml : nNext;
        // Dividing by this cosine keeps the strip's width constant round a bend: at a right angle
        // it is 0.707, so a half width of 10 becomes about 14.1. The floor of 0.25 limits spikes
        // at sharp bends to four times the half width.
        float cosHalf = std::max(0.25f, m.x * nNext.x + m.y * nNext.y);
        float half = l.WidthAt(total > 0 ? dist[i] / total : 0) * view.ppu * 0.5f / cosHalf;
        left[i] = s[i] + m * half;
        right[i] = s[i] - m * half;
    }
    pos_.clear();
    uv_.clear();
    idx_.clear();
    SDL_Texture* tex = nullptr;
    if (!l.material.empty()) {
        const auto& nat = art_.NaturalSize(l.material);
        if (!nat.missing) {
            float width = std::max(l.startWidth, l.endWidth) * view.ppu;
            auto t = art_.Get(l.material, width * std::max(nat.width, nat.height) / std::max(1, nat.height));
            tex = t.texture;
        }
    }
    auto quad = [&](Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1, float u0, float u1, float v0, float v1) {
        int base = static_cast<int>(pos_.size());
        // Stored in order around the quad, so the two index triples share the diagonal from a0 to
        // b1.
        pos_.insert(pos_.end(), {a0, a1, b1, b0});
        uv_.insert(uv_.end(), {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
        idx_.insert(idx_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    float v0 = Mathf::Clamp01(l.textureOffset.y), v1 = Mathf::Clamp01(l.textureOffset.y + l.textureScale.y);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!tex) {
            quad(left[i], left[i + 1], right[i], right[i + 1], 0, 0, 0, 0);
            continue;
        }
        // The texture repeats along the line; SDL takes uv only in 0..1, so cut the segment
        // at every repeat.
        float ua = dist[i] * l.textureScale.x + l.textureOffset.x;
        float ub = dist[i + 1] * l.textureScale.x + l.textureOffset.x;
        std::vector<float> cuts{0, 1};
        float lo = std::min(ua, ub), hi = std::max(ua, ub);
        // A segment with constant u needs no cuts, and the upper bound keeps an extreme texture
        // scale from producing a huge number of pieces.
        if (hi - lo > 1e-6f && hi - lo < 10000) {
            // Each whole number strictly between the ends becomes a cut: from u = 0.5 to 2.5, the
            // values 1 and 2 give cuts at 0.25 and 0.75 of the segment.
            for (float k = std::floor(lo) + 1; k < hi; k += 1) cuts.push_back((k - ua) / (ub - ua));
            // The end value 1 was put in before the inner cuts, and these come out descending when
            // u runs backwards, so sorting is needed.
            std::sort(cuts.begin(), cuts.end());
        }
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            float t0 = cuts[c], t1 = cuts[c + 1];
            // The middle of the piece picks the tile, because its ends sit on whole numbers where
            // rounding could pick the neighbour. In the example the middle piece has 1.5, so tile
            // 1 is subtracted and u runs from 0 to 1.
            float uMid = ua + (ub - ua) * (t0 + t1) * 0.5f;
            float tile = std::floor(uMid);
            float u0 = ua + (ub - ua) * t0 - tile, u1 = ua + (ub - ua) * t1 - tile;
            auto lerp = [](Vector2 a, Vector2 b, float t) { return a + (b - a) * t; };
            quad(lerp(left[i], left[i + 1], t0), lerp(left[i], left[i + 1], t1),
                 lerp(right[i], right[i + 1], t0), lerp(right[i], right[i + 1], t1), u0, u1, v0, v1);
        }
    }
    painter_.Triangles(tex, pos_, uv_, {item.color}, idx_);
}

// Here world holds screen positions, one per mesh vertex, and must not be empty. The tint is not
// set, since DrawMesh applies the item's colour to the vertices.
ArtCache::Want WorldDrawer::MeshWant(const ArtCache::Natural& nat, const Mesh& mesh,
                                     const std::vector<Vector2>& world) {
    // The texture repeats over the mesh: rasterised for the largest size one repeat of it
    // covers on screen (a long strip would otherwise ask for the whole strip's length), and at
    // most the size the whole mesh covers.
    Vector2 lo = world[0], hi = world[0];
    for (Vector2 p : world) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const float whole = std::min(2048.0f, std::max(hi.x - lo.x, hi.y - lo.y));
    float perU = 0, perV = 0;  // screen pixels per one repeat along u and along v
    for (size_t k = 0; k + 2 < mesh.triangles.size(); k += 3) {
        size_t i[3];
        for (int c = 0; c < 3; ++c) i[c] = static_cast<size_t>(mesh.triangles[k + static_cast<size_t>(c)]);
        if (i[0] >= mesh.uv.size() || i[1] >= mesh.uv.size() || i[2] >= mesh.uv.size()) continue;
        const Vector2 a = mesh.uv[i[1]] - mesh.uv[i[0]], b = mesh.uv[i[2]] - mesh.uv[i[0]];
        const Vector2 pa = world[i[1]] - world[i[0]], pb = world[i[2]] - world[i[0]];
        // Inverts the triangle's uv mapping to get the screen vector of one full repeat. With uv
        // edges (0.5, 0) and (0, 1) over screen edges (100, 0) and (0, 40), the determinant is
        // 0.5, perU is 200 and perV is 40.
        const float det = a.x * b.y - b.x * a.y;
        // A triangle with no area in uv has no such inverse and says nothing about the repeat
        // size.
        if (std::fabs(det) < 1e-9f) continue;
        perU = std::max(perU, ((pa * b.y - pb * a.y) / det).Length());
        perV = std::max(perV, ((pb * a.x - pa * b.x) / det).Length());
    }
    // Triangles sample their texture nearest: art shrunk below its own size is rasterised at up
    // to twice the density, so thin strokes (the river's waves) keep their weight.
    perU *= std::clamp(static_cast<float>(nat.width) / std::max(perU, 1.0f), 1.0f, 2.0f);
    // For art 64 pixels high, a repeat of 40 pixels is raised by 1.6 to 64, while one of 16 pixels
    // is only doubled to 32.
    perV *= std::clamp(static_cast<float>(nat.height) / std::max(perV, 1.0f), 1.0f, 2.0f);
    ArtCache::Want want;
    const float natLong = static_cast<float>(std::max(nat.width, nat.height));
    want.longSide = std::min(whole, std::max(perU / nat.width, perV / nat.height) * natLong);
    // No triangle had usable uv, so the size of the whole mesh is used.
    if (want.longSide <= 0) want.longSide = whole;
    // At rest the repeat is rasterised stretched as drawn, on a grid of a few pixels so a pan
    // that moves the vertices by fractions of a pixel asks for the same size.
    constexpr int kGrid = 4;
    // Rounds up to whole pixels and then to a multiple of 4: 197.2 becomes 198 and then 200.
    auto snap = [](float px) { return (static_cast<int>(std::ceil(px)) + kGrid - 1) / kGrid * kGrid; };
    // Beyond 2048 pixels no exact size is asked for and the long side alone guides the cache.
    if (perU > 0 && perV > 0 && perU <= 2048 && perV <= 2048) {
        want.exactW = snap(perU);
        want.exactH = snap(perV);
    }
    return want;
}

void WorldDrawer::DrawMesh(const DrawItem& item, const MeshRenderer& m, const ViewMap& view) {
    const Mesh* mesh = m.mesh();
    // A mesh for which Validate reports anything is skipped whole.
    if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3 || !mesh->Validate().empty()) return;
    // Vertices go through the object's whole transform, so a mesh built in a ground plane
    // (x, z) and carried by a turned parent shows its ground seen from above.
    const Transform& t = m.transform();
    std::vector<Vector2>& world = world_;
    world.resize(mesh->vertices.size());
    for (size_t i = 0; i < world.size(); ++i) world[i] = view(t.TransformPoint(mesh->vertices[i]).xy());
    SDL_Texture* tex = nullptr;
    if (!m.material.empty() && !mesh->uv.empty()) {
        const auto& nat = art_.NaturalSize(m.material);
        if (!nat.missing) {
            tex = art_.Get(m.material, MeshWant(nat, *mesh, world)).texture;
        }
    }
    // One vertex triple per triangle, each shifted into the tile its lowest coordinate lies
    // in, so that the texture repeats along a long strip.
    const size_t tris = mesh->triangles.size() / 3;
    // Vertices are not shared between triangles, because neighbours may be shifted by different
    // tiles and then need different uv at the same point.
    pos_.resize(tris * 3);
    uv_.resize(tris * 3);
    idx_.resize(tris * 3);
    for (size_t k = 0; k < tris; ++k) {
        Vector2 tuv[3];
        float minU = kFloatMax, minV = kFloatMax;
        for (int c = 0; c < 3; ++c) {
            auto vi = static_cast<size_t>(mesh->triangles[k * 3 + static_cast<size_t>(c)]);
            // A vertex without uv counts as (0, 0) before the offset is added.
            tuv[c] = (vi < mesh->uv.size() ? mesh->uv[vi] : Vector2{}) + m.textureOffset;
            minU = std::min(minU, tuv[c].x);
            minV = std::min(minV, tuv[c].y);
            pos_[k * 3 + static_cast<size_t>(c)] = world[vi];
        }
        // The small bias keeps rounding from picking the tile below: a lowest u of 1.99999 counts
        // as tile 2, so a triangle reaching to 3 maps to about 0..1 and not 1..2.
        float tu = std::floor(minU + 1e-4f), tv = std::floor(minV + 1e-4f);
        for (int c = 0; c < 3; ++c) {
            // Mesh uv has v up; texture rows go down.
            uv_[k * 3 + static_cast<size_t>(c)] = {tuv[c].x - tu, 1 - (tuv[c].y - tv)};
            idx_[k * 3 + static_cast<size_t>(c)] = static_cast<int>(k * 3 + static_cast<size_t>(c));
        }
    }
    painter_.Triangles(tex, pos_, uv_, {item.color}, idx_);
}

}  // namespace engine::sdl
