/*
 * Turns art names into textures in two stages. Load resolves a name once and keeps the outcome in
 * sources_, failures included; Get then looks for a finished texture and otherwise rasterises,
 * uploads and stores one. Textures live in lru_, newest first, while index_ holds iterators into
 * that list, so the two must change together and bytes_ with them. Evict trims from the back after
 * each insertion.
 */
#include "engine/backend/sdl/SdlArt.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine::sdl {

namespace {
// Ignores case, so "A.SVG" counts as an SVG; the length check keeps the pointer from starting
// before the string.
bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = SDL_strlen(suffix);
    if (s.size() < n) return false;
    return SDL_strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}
}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, size_t budgetBytes) : renderer_(renderer), budget_(budgetBytes) {}

// Must run while the renderer still exists, because SDL frees a renderer's textures along with it.
ArtCache::~ArtCache() { Clear(); }

// Drops the textures but keeps sources_, so art drawn again is rasterised anew without being
// looked up or warned about again.
void ArtCache::Clear() {
    for (auto& n : lru_)
        if (n.tex.texture) SDL_DestroyTexture(n.tex.texture);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

// Steps up from 16 by the square root of 2 and rounds up: 10 gives 16, 20 gives 23 and 50 gives
// 64. Beyond 4096 the last step may overshoot, and the min brings it back.
int ArtCache::Bucket(float px) {
    double b = 16;
    while (b < px && b < 4096) b *= 1.41421356237;
    return std::min(4096, static_cast<int>(std::ceil(b - 1e-6)));
}

ArtCache::Source& ArtCache::Load(const std::string& asset) {
    auto it = sources_.find(asset);
    if (it != sources_.end()) return it->second;
    Source src;
    std::string problem;
    auto file = Paths::FindAsset(asset);
    if (asset.empty()) {
        problem = "no art named";
    } else if (file.empty()) {
        problem = "not found";
    } else if (EndsWith(asset, ".svg")) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        src.data = ss.str();
        // Rasterised once at its document size to learn that size.
        SDL_RWops* rw = SDL_RWFromConstMem(src.data.data(), static_cast<int>(src.data.size()));
        SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, 0, 0) : nullptr;
        if (rw) SDL_RWclose(rw);
        // Both sides must be positive because Get divides by the longer one to keep the aspect.
        if (s && s->w > 0 && s->h > 0) {
            src.natural = {s->w, s->h, true, false};
            src.file = file.string();
        } else {
            problem = std::string("does not load (") + IMG_GetError() + ")";
        }
        if (s) SDL_FreeSurface(s);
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
    // References into an unordered_map survive later insertions, so callers may hold the result
    // while other art is loaded.
    return sources_.emplace(asset, std::move(src)).first->second;
}

const ArtCache::Natural& ArtCache::NaturalSize(const std::string& asset) { return Load(asset).natural; }

SDL_Texture* ArtCache::Upload(SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

ArtCache::Texture ArtCache::Get(const std::string& asset, float screenPixels) {
    Source& src = Load(asset);
    if (src.natural.missing) return {};
    // PNGs have one size; SVGs are rasterised per bucket.
    int bucket = src.natural.svg ? Bucket(screenPixels) : 0;
    auto key = std::make_pair(asset, bucket);
    auto it = index_.find(key);
    if (it != index_.end()) {
        // Moves the node to the front without copying it; splice keeps the iterator in index_
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->tex;
    }
    SDL_Surface* s = nullptr;
    if (src.natural.svg) {
        int w = 0, h = 0;  // the longer side gets the bucket, the other keeps the aspect
        if (src.natural.width >= src.natural.height) {
            w = bucket;
            // A 200 by 100 document in bucket 64 becomes 64 by 32. The floor of 1 keeps very thin
            // art from rounding to a height of 0.
            h = std::max(1, static_cast<int>(std::lround(static_cast<double>(bucket) * src.natural.height / src.natural.width)));
        } else {
            h = bucket;
            w = std::max(1, static_cast<int>(std::lround(static_cast<double>(bucket) * src.natural.width / src.natural.height)));
        }
        SDL_RWops* rw = SDL_RWFromConstMem(src.data.data(), static_cast<int>(src.data.size()));
        if (rw) {
            s = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        s = IMG_Load(src.file.c_str());
    }
    ++rasterisations_;
    Texture tex;
    if (s) {
        tex = {Upload(s), s->w, s->h};
        SDL_FreeSurface(s);
    }
    if (!tex.texture) {
        Log::Warning("art '" + asset + "' could not be rasterised (" + SDL_GetError() + ")");
        // Marks the art as missing for good, so later calls return at the top instead of failing
        // again on each draw.
        src.natural.missing = true;
        return {};
    }
    lru_.push_front(Node{asset, bucket, tex});
    index_[key] = lru_.begin();
    bytes_ += static_cast<size_t>(tex.width) * tex.height * 4;
    Evict();
    return tex;
}

void ArtCache::Evict() {
    // The newest texture stays even when it alone exceeds the budget, since Get is about to return
    // it.
    while (bytes_ > budget_ && lru_.size() > 1) {
        Node& n = lru_.back();
        bytes_ -= static_cast<size_t>(n.tex.width) * n.tex.height * 4;
        SDL_DestroyTexture(n.tex.texture);
        // The key is built from the node, so this has to come before pop_back destroys it.
        index_.erase({n.asset, n.bucket});
        lru_.pop_back();
    }
}

}  // namespace engine::sdl
