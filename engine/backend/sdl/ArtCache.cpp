#include "engine/backend/sdl/ArtCache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/backend/sdl/Painter.h"
#include "engine/backend/sdl/SvgDocument.h"
#include "engine/backend/sdl/SvgImage.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine::sdl {

using svg::Crop;
using svg::DocumentSize;

namespace {
bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = SDL_strlen(suffix);
    if (s.size() < n) return false;
    return SDL_strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
Uint32 Pack(Color c) {
    return (Uint32{Channel(c.r)} << 24) | (Uint32{Channel(c.g)} << 16) | (Uint32{Channel(c.b)} << 8) |
           Channel(c.a);
}
// A size asked for in this many frames in a row is at rest and rasterised exactly; a size that
// keeps changing (an animation, even a slow one) is drawn from its bucket, so a looping
// animation does not rasterise each of its sizes.
constexpr int kExactAfter = 4;
constexpr int kTurnedExactAfter = 20;  // a second of frames at rest
constexpr size_t kVariantsPerTexture = 6;
constexpr size_t kAskedTints = 8;
}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, bool software, size_t budgetBytes)
    : renderer_(renderer),
      software_(software),
      readBack_(software && TexturesReadBack(renderer)),
      budget_(budgetBytes) {}

ArtCache::Pixels::Pixels(const Node& n) {
    if (n.pixels) {
        surface = n.pixels;
        return;
    }
    void* px = nullptr;
    int pitch = 0;
    if (!n.readable || SDL_LockTexture(n.texture, nullptr, &px, &pitch) != 0) return;
    locked_ = n.texture;
    surface = SDL_CreateRGBSurfaceWithFormatFrom(px, n.width, n.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    owned_ = surface != nullptr;
}

ArtCache::Pixels::~Pixels() {
    if (owned_) SDL_FreeSurface(surface);
    if (locked_) SDL_UnlockTexture(locked_);
}

ArtCache::~ArtCache() {
    Clear();
}

size_t ArtCache::KeyHash::operator()(const KeyView& k) const {
    size_t h = std::hash<std::string_view>{}(k.asset);
    h ^= std::hash<unsigned long long>{}((static_cast<unsigned long long>(static_cast<unsigned>(k.w)) << 32) |
                                         static_cast<unsigned>(k.h)) +
         0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

void ArtCache::Drawn(Node& n) {
    if (n.lastFrame == frame_) return;
    n.lastFrame = frame_;
    drawnBytes_ += n.bytes;
}

void ArtCache::Free(Node& n) {
    if (n.lastFrame == frame_) drawnBytes_ -= std::min(drawnBytes_, n.bytes);
    if (n.texture) DestroyTexture(n.texture);
    if (n.pixels) SDL_FreeSurface(n.pixels);
    for (auto& v : n.tinted) DestroyTexture(v.texture);
    bytes_ -= std::min(bytes_, n.bytes);
    n.bytes = 0;
    n.texture = nullptr;
    n.pixels = nullptr;
    n.tinted.clear();
}

void ArtCache::Clear() {
    for (auto& n : lru_) Free(n);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
    drawnBytes_ = 0;
}

int ArtCache::Bucket(float px) {
    // 16 · √2^k rounded: 16, 23, 32, 45, 64, 91, 128, 181, 256, ... 2896, 4096.
    static const std::vector<int> kBuckets = [] {
        std::vector<int> b;
        for (int k = 0; k <= 16; ++k) b.push_back(static_cast<int>(std::lround(16 * std::pow(2.0, k / 2.0))));
        return b;
    }();
    for (int b : kBuckets)
        if (static_cast<float>(b) >= px) return b;
    return kBuckets.back();
}

ArtCache::Source& ArtCache::Load(const std::string& asset) {
    auto it = sources_.find(asset);
    if (it != sources_.end()) return it->second;
    Source src;
    std::string problem;
    auto file = asset.empty() ? std::filesystem::path() : Paths::FindAsset(asset);
    if (asset.empty()) {
        problem = "has no name";
    } else if (file.empty()) {
        problem = "not found";
    } else if (EndsWith(asset, ".svg")) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        src.data = ss.str();
        src.hash = ArtStore::Hash(src.data.data(), src.data.size());
        int w = 0, h = 0;
        if (DocumentSize(src.data, w, h)) {
            src.natural = {w, h, true, false};
            src.file = file.string();
        } else if (const svg::Image* doc = Parsed(src)) {
            // A size in other units: parsed now to learn it (the size it rasterises at whole),
            // and the parse kept for rasterising.
            src.natural = {static_cast<int>(std::ceil(doc->width())),
                           static_cast<int>(std::ceil(doc->height())), true, false};
            src.file = file.string();
        } else {
            problem = std::string("does not load (") + SDL_GetError() + ")";
        }
    } else {
        SDL_Surface* s = IMG_Load(file.string().c_str());
        if (s) {
            src.natural = {s->w, s->h, false, false};
            src.file = file.string();
            SDL_FreeSurface(s);
        } else {
            problem = std::string("does not load (") + IMG_GetError() + ")";
        }
    }
    if (!problem.empty()) {
        Log::Warning("art '" + asset + "' " + problem + "; drawing a placeholder");
        src.data.clear();
    }
    return sources_.emplace(asset, std::move(src)).first->second;
}

const svg::Image* ArtCache::Parsed(Source& src) {
    if (!src.parsed && !src.data.empty()) {
        ++parses_;
        src.parsed = svg::Image::Parse(std::move(src.data));
        src.data.clear();  // parsed or not, never parsed again
    }
    if (!src.parsed) SDL_SetError("not an SVG drawing that can be read");
    return src.parsed.get();
}

const ArtCache::Natural& ArtCache::NaturalSize(const std::string& asset) {
    return Load(asset).natural;
}

SDL_Texture* ArtCache::Upload(SDL_Surface* s) {
    SDL_Texture* t = nullptr;
    if (readBack_) {
        // In the window's own format, which the software renderer blits fastest, converted
        // straight into the texture's memory.
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s->w, s->h);
        void* px = nullptr;
        int pitch = 0;
        if (t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
            const bool ok = SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch,
                                              SDL_PIXELFORMAT_ARGB8888, px, pitch) == 0;
            SDL_UnlockTexture(t);
            if (!ok) {
                DestroyTexture(t);
                t = nullptr;
            }
        } else if (t) {
            DestroyTexture(t);
            t = nullptr;
        }
    } else {
        t = SDL_CreateTextureFromSurface(renderer_, s);
    }
    if (!t) return nullptr;
    Finish(t, IsOpaque(s));
    return t;
}

void ArtCache::Finish(SDL_Texture* t, bool opaque) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (opaque) MarkOpaque(t);
}

void ArtCache::Count(Source& src) {
    ++rasterisations_;
    mostForOne_ = std::max(mostForOne_, ++src.rasterised);
}

std::string ArtCache::StoreKey(const Source& src, int w, int h, const std::string& crop) const {
    if (!store_) return {};
    return ArtStore::Key(src.hash, "svg " + std::to_string(w) + "x" + std::to_string(h) + crop);
}

SDL_Surface* ArtCache::FromStore(const std::string& key) {
    return key.empty() ? nullptr : store_->Read(key);
}

void ArtCache::ToStore(const std::string& key, SDL_Surface* s) {
    if (!key.empty() && s) store_->Write(key, s);
}

SDL_Surface* ArtCache::Rasterise(Source& src, int w, int h) {
    if (!src.natural.svg) {
        Count(src);
        return IMG_Load(src.file.c_str());
    }
    const std::string key = StoreKey(src, w, h);
    if (SDL_Surface* s = FromStore(key)) return s;
    const svg::Image* doc = Parsed(src);
    if (!doc) return nullptr;
    Count(src);
    SDL_Surface* s = RasteriseInBands(src, *doc, w, h);  // the accelerated renderer's
    if (!s) s = RasteriseWhole(*doc, w, h);
    ToStore(key, s);
    return s;
}

SDL_Surface* ArtCache::RasteriseWhole(const svg::Image& doc, int w, int h) {
    if (w > 0 && h > 0) return Draw(doc, doc.Stretched(w, h), w, h);
    // Sized as SDL_image sizes a drawing it is given one side of.
    const float scale = w > 0   ? static_cast<float>(w) / doc.width()
                        : h > 0 ? static_cast<float>(h) / doc.height()
                                : 1.0f;
    return Draw(doc, svg::Placement{scale, scale, 0, 0}, static_cast<int>(std::ceil(doc.width() * scale)),
                static_cast<int>(std::ceil(doc.height() * scale)));
}

SDL_Surface* ArtCache::Draw(const svg::Image& doc, const svg::Placement& at, int w, int h) {
    constexpr int kLongestSide = 16384;
    if (w <= 0 || h <= 0 || w > kLongestSide || h > kLongestSide) {
        SDL_SetError("%d x %d is no size to rasterise at", w, h);
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s && !doc.Rasterise(at, s->pixels, w, h, s->pitch)) {
        SDL_FreeSurface(s);
        SDL_SetError("out of memory rasterising");
        return nullptr;
    }
    return s;
}

// Screen-sized art is most of a cold start's work, and nanosvg fills one pixel row at a time, so
// horizontal bands of the drawing rasterised on their own threads come out as those rows of the
// whole. Every band is rasterised from the one parsed drawing, shifted up by the rows above it,
// and converted into the destination (the renderer's own ARGB format) as it is done.
int ArtCache::Bands(const Source& src, int& w, int& h) {
    if (w <= 0 && h <= 0) return 0;
    if (w <= 0)
        w = static_cast<int>(std::lround(static_cast<double>(h) * src.natural.width / src.natural.height));
    if (h <= 0)
        h = static_cast<int>(std::lround(static_cast<double>(w) * src.natural.height / src.natural.width));
    constexpr int kBandedPixels = 1 << 19, kRowsPerBand = 128;
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || w * h < kBandedPixels) return 0;
    return (h + kRowsPerBand - 1) / kRowsPerBand;
}

bool ArtCache::RasteriseInBands(const svg::Image& doc, int w, int h, int bands, void* pixels, int pitch) {
    // A few threads take the bands in turn, so only their bands' pixels are ever held besides
    // the destination.
    constexpr unsigned kMostThreads = 8;
    const int threads = static_cast<int>(std::min(
        {kMostThreads, std::max(1u, std::thread::hardware_concurrency()), static_cast<unsigned>(bands)}));
    std::atomic<bool> ok{true};
    std::atomic<int> next{0};
    const svg::Placement whole = doc.Stretched(w, h);
    auto work = [&] {
        std::vector<Uint8> band;
        for (int b; ok && (b = next++) < bands;) {
            const int y0 = h * b / bands, rows = h * (b + 1) / bands - y0;
            svg::Placement at = whole;
            at.ty -= static_cast<float>(y0);
            band.resize(static_cast<size_t>(w) * rows * 4);
            if (!doc.Rasterise(at, band.data(), w, rows, w * 4) ||
                SDL_ConvertPixels(w, rows, SDL_PIXELFORMAT_RGBA32, band.data(), w * 4,
                                  SDL_PIXELFORMAT_ARGB8888,
                                  static_cast<Uint8*>(pixels) + static_cast<size_t>(y0) * pitch, pitch) != 0)
                ok = false;
        }
    };
    std::vector<std::thread> workers;
    for (int i = 1; i < threads; ++i) workers.emplace_back(work);
    work();
    for (auto& t : workers) t.join();
    return ok;
}

SDL_Surface* ArtCache::RasteriseInBands(const Source& src, const svg::Image& doc, int w, int h) {
    const int bands = Bands(src, w, h);
    if (!bands) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (RasteriseInBands(doc, w, h, bands, out->pixels, out->pitch)) return out;
    SDL_FreeSurface(out);
    return nullptr;  // rasterised whole instead
}

// Large art rasterised in bands straight into a readable texture's memory: no surface on the side.
ArtCache::Node* ArtCache::RasteriseIntoTexture(const Key& key, Source& src, int w, int h) {
    const int bands = readBack_ ? Bands(src, w, h) : 0;
    if (!bands) return nullptr;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    void* px = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &px, &pitch) != 0) {
        if (t) DestroyTexture(t);
        return nullptr;
    }
    const std::string stored = StoreKey(src, w, h);
    bool opaque = false;
    const bool kept = store_ && store_->Read(stored, w, h, px, pitch, opaque);
    const svg::Image* doc = kept ? nullptr : Parsed(src);
    bool ok = kept || (doc && RasteriseInBands(*doc, w, h, bands, px, pitch));
    if (ok && !kept) {
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        opaque = view && IsOpaque(view);
        if (view) SDL_FreeSurface(view);
        if (store_) store_->Write(stored, w, h, px, pitch, opaque);
    }
    SDL_UnlockTexture(t);
    if (!ok) {
        DestroyTexture(t);
        return nullptr;
    }
    if (!kept) Count(src);
    Finish(t, opaque);
    return Keep(key, t, w, h, nullptr);
}

SDL_Surface* ArtCache::RasteriseCrop(Source& src, int w, int h, float x, float y, float cw, float ch) {
    char crop[96];
    std::snprintf(crop, sizeof crop, " crop %.9g %.9g %.9g %.9g", x, y, cw, ch);
    const std::string key = StoreKey(src, w, h, crop);
    if (SDL_Surface* s = FromStore(key)) return s;
    const svg::Image* doc = Parsed(src);
    if (!doc) return nullptr;
    Count(src);
    SDL_Surface* s = Draw(*doc, doc->Stretched(w, h, Crop{x, y, cw, ch}), w, h);
    ToStore(key, s);
    return s;
}

SDL_Texture* ArtCache::Tinted(Node& n, Color tint) {
    Uint32 key = Pack(tint);
    for (size_t i = 0; i < n.tinted.size(); ++i)
        if (n.tinted[i].tint == key) {
            std::rotate(n.tinted.begin() + static_cast<long>(i), n.tinted.begin() + static_cast<long>(i) + 1,
                        n.tinted.end());
            return n.tinted.back().texture;
        }
    // Only a tint asked for again (later this frame or in the next) is baked; one that moves
    // every frame (a fade) is left to the renderer's colour modulation.
    auto asked =
        std::find_if(n.asked.begin(), n.asked.end(), [&](const Node::AskedTint& a) { return a.tint == key; });
    if (asked == n.asked.end()) {
        if (n.asked.size() >= kAskedTints) n.asked.erase(n.asked.begin());
        n.asked.push_back({key, frame_});
        return nullptr;
    }
    const bool steady = asked->frame + 1 >= frame_;
    asked->frame = frame_;
    if (!steady) return nullptr;
    SDL_Surface* copy = nullptr;
    {
        Pixels base(n);
        if (!base.surface) return nullptr;
        copy = SDL_ConvertSurfaceFormat(base.surface, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    if (!copy) return nullptr;
    const Uint32 r = key >> 24, g = (key >> 16) & 0xFF, b = (key >> 8) & 0xFF, a = key & 0xFF;
    for (int y = 0; y < copy->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(copy->pixels) + y * copy->pitch);
        for (int x = 0; x < copy->w; ++x) {
            Uint32 p = row[x];
            Uint32 pa = (p >> 24) * a / 255, pr = ((p >> 16) & 0xFF) * r / 255,
                   pg = ((p >> 8) & 0xFF) * g / 255, pb = (p & 0xFF) * b / 255;
            row[x] = (pa << 24) | (pr << 16) | (pg << 8) | pb;
        }
    }
    SDL_Texture* t = Upload(copy);
    SDL_FreeSurface(copy);
    if (!t) return nullptr;
    if (n.tinted.size() >= kVariantsPerTexture) {
        DestroyTexture(n.tinted.front().texture);
        n.tinted.erase(n.tinted.begin());
    } else {
        n.bytes += static_cast<size_t>(n.width) * n.height * 4;
        bytes_ += static_cast<size_t>(n.width) * n.height * 4;
        if (n.lastFrame == frame_) drawnBytes_ += static_cast<size_t>(n.width) * n.height * 4;
    }
    n.tinted.push_back({key, t});
    return t;
}

ArtCache::Texture ArtCache::Get(const std::string& asset, const Want& want) {
    Source& src = Load(asset);
    if (src.natural.missing) return {};

    // PNGs have one size; SVGs get the exact size once it is asked for repeatedly, else a bucket.
    KeyView look{asset, 0, -1};
    auto kept = index_.end();  // the node of an exact size, when made already
    std::string cropName;
    int rw = 0, rh = 0;
    const bool cropped = src.natural.svg && want.cropW > 0 && want.cropH > 0 && want.exactW > 0 &&
                         want.exactH > 0 && want.cropW <= 4096 && want.cropH <= 4096;
    if (cropped) {
        // Callers keep the crop on a coarse grid, so a steady view asks for the same one.
        char name[96];
        std::snprintf(name, sizeof name, "#crop:%d:%d:%d:%d", want.cropX, want.cropY, want.exactW,
                      want.exactH);
        cropName = asset + name;
        look = {cropName, want.cropW, want.cropH};
    } else if (src.natural.svg) {
        bool exact = false;
        if (want.exactW > 0 && want.exactH > 0 && want.exactW <= 4096 && want.exactH <= 4096) {
            const KeyView ek{asset, want.exactW, want.exactH};
            // Made at that size already (a sprite at rest): seen enough, and found here once.
            kept = index_.find(ek);
            exact =
                kept != index_.end() || (want.turned ? SeenEnough(ek, kTurnedExactAfter)
                                                     : SeenEnough(ek, kExactAfter) || src.rasterised == 0);
            if (exact) {
                look = ek;
                rw = want.exactW;
                rh = want.exactH;
            }
        }
        if (!exact) {
            int bucket = Bucket(want.longSide);
            look = {asset, bucket, -1};
            // The longer side gets the bucket, the other keeps the aspect.
            if (src.natural.width >= src.natural.height) {
                rw = bucket;
            } else {
                rh = bucket;
            }
        }
    }

    Node* node = kept != index_.end() ? Use(kept) : Find(look);
    if (!node) {
        const Key key{std::string(look.asset), look.w, look.h};
        SDL_Surface* s = nullptr;
        if (cropped) {
            Crop c{static_cast<float>(want.cropX) / want.exactW, static_cast<float>(want.cropY) / want.exactH,
                   static_cast<float>(want.cropW) / want.exactW,
                   static_cast<float>(want.cropH) / want.exactH};
            s = RasteriseCrop(src, want.cropW, want.cropH, c.x, c.y, c.w, c.h);
        } else if ((node = RasteriseIntoTexture(key, src, rw, rh)) == nullptr) {
            s = Rasterise(src, rw, rh);
        }
        if (!node) node = s ? Insert(key, s) : nullptr;
        if (!node) {
            Log::Warning("art '" + asset + "' could not be rasterised (" + SDL_GetError() + ")");
            src.natural.missing = true;
            return {};
        }
        Made(key);
    }

    Drawn(*node);
    Texture out{node->texture, node->width, node->height, false};
    if (software_ && !(want.tint == Color::White())) {
        if (SDL_Texture* t = Tinted(*node, want.tint)) {
            out.texture = t;
            out.tintBaked = true;
        }
    }
    return out;
}

void ArtCache::Made(const Key& key) {
    if (made_.size() > 4096) made_.clear();  // sizes of finished animations
    if (!made_.insert(key).second) ++remade_;
}

bool ArtCache::SeenEnough(const KeyView& key, int frames) {
    if (index_.find(key) != index_.end()) return true;
    if (asked_.size() > 4096) asked_.clear();  // sizes of finished animations
    auto at = asked_.find(key);
    if (at == asked_.end()) at = asked_.emplace(Key{std::string(key.asset), key.w, key.h}, Asked{}).first;
    Asked& a = at->second;
    if (a.lastFrame != frame_) a.streak = a.lastFrame + 1 == frame_ ? a.streak + 1 : 1;
    a.lastFrame = frame_;
    return a.streak >= frames;
}

ArtCache::Node* ArtCache::Find(const KeyView& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : Use(it);
}

ArtCache::Node* ArtCache::Use(Index::iterator it) {
    lru_.splice(lru_.begin(), lru_, it->second);
    Drawn(*it->second);
    return &*it->second;
}

// Takes the surface (kept for tinting on the software renderer, else freed).
ArtCache::Node* ArtCache::Insert(const Key& key, SDL_Surface* s) {
    SDL_Texture* t = Upload(s);
    if (!t) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // Where textures cannot be read back, tints and slices are baked from a kept copy of the
    // pixels. Screen-sized art (backdrops) is drawn untinted: keeping its pixels to bake tints
    // would double the largest textures' memory.
    constexpr int kTintablePixels = 1 << 20;
    const bool keep = software_ && !readBack_ && s->w * s->h <= kTintablePixels;
    const int w = s->w, h = s->h;
    if (!keep) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    return Keep(key, t, w, h, s);
}

ArtCache::Node* ArtCache::Keep(const Key& key, SDL_Texture* t, int w, int h, SDL_Surface* pixels) {
    Node n{key, t, pixels, readBack_, w, h, static_cast<size_t>(w) * h * 4 * (pixels ? 2 : 1), {}, frame_};
    bytes_ += n.bytes;
    drawnBytes_ += n.bytes;
    lru_.push_front(std::move(n));
    index_[key] = lru_.begin();
    Evict();
    return &lru_.front();
}

ArtCache::Texture ArtCache::GetSliced(const std::string& asset, const Want& want, const float srcBorder[4],
                                      const int dstBorder[4]) {
    if (!software_ || want.exactW <= 0 || want.exactH <= 0 || want.exactW > 4096 || want.exactH > 4096)
        return {};
    Source& src = Load(asset);
    if (src.natural.missing) return {};
    std::string name = asset + "#9";
    for (int i = 0; i < 4; ++i) name += ":" + std::to_string(dstBorder[i]);
    Key key{name, want.exactW, want.exactH};
    if (!SeenEnough(View(key), kExactAfter)) return {};
    Node* node = Find(View(key));
    if (!node) {
        // Cut the pieces out of the art rasterised at about the corners' scale.
        Node* from = nullptr;
        {
            Texture base = Get(asset, Want{want.longSide});
            if (!base.texture) return {};
            for (auto& n : lru_)
                if (n.texture == base.texture) from = &n;
        }
        if (!from) return {};
        SDL_Surface* piece = nullptr;
        {
            Pixels base(*from);
            if (!base.surface) return {};
            piece = SDL_ConvertSurfaceFormat(base.surface, SDL_PIXELFORMAT_ARGB8888, 0);
        }
        SDL_Surface* out =
            SDL_CreateRGBSurfaceWithFormat(0, want.exactW, want.exactH, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!piece || !out) {
            if (piece) SDL_FreeSurface(piece);
            if (out) SDL_FreeSurface(out);
            return {};
        }
        SDL_FillRect(out, nullptr, 0);
        float kx = static_cast<float>(piece->w) / src.natural.width,
              ky = static_cast<float>(piece->h) / src.natural.height;
        // Columns and rows: source in texture pixels (rows from the top), destination likewise.
        int sx[4] = {0, static_cast<int>(std::lround(srcBorder[0] * kx)),
                     piece->w - static_cast<int>(std::lround(srcBorder[2] * kx)), piece->w};
        int sy[4] = {0, static_cast<int>(std::lround(srcBorder[3] * ky)),
                     piece->h - static_cast<int>(std::lround(srcBorder[1] * ky)), piece->h};
        int dx[4] = {0, dstBorder[0], want.exactW - dstBorder[2], want.exactW};
        int dy[4] = {0, dstBorder[3], want.exactH - dstBorder[1], want.exactH};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                SDL_Rect sr{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
                SDL_Rect dr{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                if (sr.w <= 0 || sr.h <= 0 || dr.w <= 0 || dr.h <= 0) continue;
                SDL_SoftStretchLinear(piece, &sr, out, &dr);
            }
        SDL_FreeSurface(piece);
        Count(src);
        node = Insert(key, out);
        if (!node) return {};
        Made(key);
    }
    Texture tex{node->texture, node->width, node->height, false};
    if (!(want.tint == Color::White())) {
        if (SDL_Texture* t = Tinted(*node, want.tint)) {
            tex.texture = t;
            tex.tintBaked = true;
        }
    }
    return tex;
}

void ArtCache::BeginFrame() {
    lastFrameBytes_ = drawnBytes_;
    ++frame_;
    drawnBytes_ = 0;
    Evict();
}

void ArtCache::Evict() {
    // The list is in order of use, least recent at the back. What the current screen draws is
    // always kept, and the budget is what is kept past it. Art drawn late in a frame (the
    // interface, over the world) is only known to be wanted again once this frame reaches it,
    // so the current screen is the larger of the last frame and this one so far: a frame that
    // swaps a few pieces for others (a tree rustling, a size settling) keeps the rest, while a
    // new screen's art, once past the budget, takes the room of the screen just left.
    // The nodes this frame has drawn are the front of the list (each is moved there when drawn).
    const size_t limit = budget_ + std::max(lastFrameBytes_, drawnBytes_);
    while (bytes_ > limit && lru_.size() > 1 && lru_.back().lastFrame != frame_) {
        Node& n = lru_.back();
        Free(n);
        index_.erase(n.key);
        lru_.pop_back();
    }
}

}  // namespace engine::sdl
