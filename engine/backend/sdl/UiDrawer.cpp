/*
 * Turns a UI draw list into calls on the painter and world_, item by item in list order. An item
 * that shows sets or lifts the clip, then takes the image or the text path; images are fitted to
 * their sprite's shape where asked, then drawn sliced, filled or whole. Rectangles stay upright
 * through the arithmetic and are turned about the item's pivot only when their corners are handed
 * over.
 */
#include "engine/backend/sdl/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.h"

namespace engine::sdl {

void UiDrawer::Draw(World& world) {
    ui::BuildUiDrawList(world, list_);
    Draw(list_);
}

void UiDrawer::Draw(const ui::UiDrawList& list) {
    bool clipping = false;
    for (const ui::UiDrawItem& item : list.items) {
        if (item.color.a <= 0) continue;
        if (item.clipped) {
            if (item.clip.width <= 0 || item.clip.height <= 0) continue;  // masked away entirely
            painter_.Clip(item.clip);
            // Remembers that a clip is set, so that the next unclipped item, or the end of the
            // list, lifts it.
            clipping = true;
        } else if (clipping) {
            painter_.Clip(std::nullopt);
            clipping = false;
        }
        if (item.kind == ui::UiDrawItem::Kind::Image)
            DrawImage(item);
        else
            DrawText(item);
    }
    if (clipping) painter_.Clip(std::nullopt);
}

Vector2 UiDrawer::Turn(const ui::UiDrawItem& item, Vector2 p) const {
    if (item.rotation == 0) return p;
    float a = item.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Vector2 d = p - item.pivot;
    // At 90 degrees an offset of (10, 0) from the pivot becomes (0, 10).
    return item.pivot + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
}

Quad UiDrawer::Turned(const ui::UiDrawItem& item, const Rect& r) const {
    return {Turn(item, {r.x, r.y}), Turn(item, {r.x + r.width, r.y}),
            Turn(item, {r.x + r.width, r.y + r.height}), Turn(item, {r.x, r.y + r.height})};
}

void UiDrawer::DrawImage(const ui::UiDrawItem& item) {
    Rect r = item.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const auto& nat = item.sprite.empty() ? ArtCache::Natural{} : art_.NaturalSize(item.sprite);
    bool hasArt = !item.sprite.empty() && !nat.missing;
    if (item.preserveAspect && hasArt && nat.width > 0 && nat.height > 0) {
        // Fit the sprite's shape inside the rectangle, centred.
        float aspect = static_cast<float>(nat.width) / nat.height;
        // A square sprite in a 200 by 100 rectangle becomes 100 wide and moves along x by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }

    if (item.imageType == ui::ImageType::Sliced && hasArt) {
        const auto* img = dynamic_cast<const ui::Image*>(item.graphic);
        Vector4 tb = img ? img->sliceBorder() : Vector4{};
        Vector4 sb = item.border;  // screen pixels
        float l = sb.x, b = sb.y, rr = sb.z, t = sb.w;
        // Borders too wide for the rectangle shrink in proportion so that they cannot overlap: 30
        // and 10 in a width of 20 become 15 and 5.
        if (l + rr > r.width && l + rr > 0) {
            float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (b + t > r.height && b + t > 0) {
            float k = r.height / (b + t);
            b *= k;
            t *= k;
        }
        // The cuts are passed as fractions of the rectangle: in a width of 200, borders of 20 and
        // 40 give 0.1 and 0.8.
        world_.DrawSlicedArt(item.sprite, Turned(item, r), item.color, tb.x, tb.y, tb.z, tb.w, l / r.width,
                             1 - rr / r.width, b / r.height, 1 - t / r.height);
        return;
    }

    if (item.imageType == ui::ImageType::Filled) {
        if (item.fillAmount <= 0) return;
        // The copy carries the fitted rectangle, so the fill is measured on the sprite's drawn
        // shape and not on the margins beside it.
        ui::UiDrawItem fitted = item;
        fitted.rect = r;
        SDL_Texture* tex = nullptr;
        int tw = 1, th = 1;
        if (hasArt) {
            ArtCache::Want want;
            // The larger of the two scales is used so that neither axis falls short: a 100 by 50
            // sprite filling 200 by 200 asks for 4 times 100, or 400.
            want.longSide =
                std::max(r.width / nat.width, r.height / nat.height) * std::max(nat.width, nat.height);
            want.tint = item.color;
            auto t = art_.Get(item.sprite, want);
            // The colour is in the pixels already, and tinting again would apply it twice.
            if (t.tintBaked) fitted.color = Color::White();
            tex = t.texture;
            tw = t.width;
            th = t.height;
            if (!tex) {
                painter_.Placeholder(Turned(item, r));
                return;
            }
        } else if (!item.sprite.empty()) {
            painter_.Placeholder(Turned(item, r));
            return;
        }
        Rect screen, uvr;
        if (ui::LinearFillRegion(fitted, screen, uvr)) {
            Quad q = Turned(item, screen);
            // For an 80-row texture, uvr.y 0 and height 0.25 start at row 60 and take 20 rows.
            if (tex) {
                // uv counts from the sprite's lower-left; texture rows from the top.
                TexRect src{uvr.x * tw, (1 - uvr.y - uvr.height) * th, uvr.width * tw, uvr.height * th};
                painter_.Image(tex, tw, th, src, q, fitted.color);
            } else {
                painter_.Fill(q, item.color);
            }
            return;
        }
        if (item.fillMethod == ui::FillMethod::Radial360) {
            auto tris = ui::RadialFillTriangles(fitted);
            pos_.clear();
            uv_.clear();
            idx_.clear();
            // Vertices are not shared between triangles, so the indices simply count up.
            for (const auto& v : tris) {
                idx_.push_back(static_cast<int>(pos_.size()));
                pos_.push_back(Turn(item, v.position));
                uv_.push_back({v.uv.x, 1 - v.uv.y});
            }
            painter_.Triangles(tex, pos_, uv_, {fitted.color}, idx_);
        }
        return;
    }

    world_.DrawArt(item.sprite, Turned(item, r), item.color);
}

void UiDrawer::DrawText(const ui::UiDrawItem& item) {
    if (item.lines.empty() || item.fontPixelSize < 0.5f) return;
    // Text is rendered at a whole size from 1 to 512 and k stretches it to the exact one: 12.4
    // uses size 12 scaled by about 1.033.
    int raster = std::clamp(static_cast<int>(std::lround(item.fontPixelSize)), 1, 512);
    float k = item.fontPixelSize / static_cast<float>(raster);
    for (const ui::TextLine& line : item.lines) {
        const TextCache::Entry* e = text_.Get(item.font, raster, line.text, item.color);
        if (!e) continue;
        float w = e->width * k, h = e->height * k;
        // Line boxes are already in screen pixels.
        float x = line.box.x;
        // The bitmap keeps its own height and shares this edge with the line box: a box at y 100,
        // 20 high, puts a bitmap 24 high at y 96.
        float top = line.box.y + line.box.height;
        Rect box{x, top - h, w, h};
        painter_.Image(e->texture, e->width, e->height, {0, 0, float(e->width), float(e->height)},
                       Turned(item, box), e->tintBaked ? Color::White() : item.color);
    }
}

}  // namespace engine::sdl
