/*
 * Builds a string key from font path, size and text, looks it up in a hash index and, on a miss,
 * draws the line and uploads it as a texture. A linked list keeps the entries in order of use; the
 * index holds iterators into it, so the two must change together, along with the byte count.
 */
#include "engine/backend/sdl/TextCache.h"

#include <cmath>

#include "engine/backend/sdl/Painter.h"

namespace engine::sdl {

TextCache::TextCache(SDL_Renderer* renderer, FontLibrary& fonts, bool software, size_t budgetBytes)
    : renderer_(renderer), fonts_(fonts), software_(software), budget_(budgetBytes) {}

TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (auto& n : lru_) DestroyTexture(n.entry.texture);
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

void TextCache::Evict() {
    // Keep the newest entry even when it alone is over budget.
    while (bytes_ > budget_ && lru_.size() > 1) {
        Node& n = lru_.back();
        bytes_ -= static_cast<size_t>(n.entry.width) * n.entry.height * 4;
        DestroyTexture(n.entry.texture);
        // The key lives in the node, so the index entry has to go before the node does.
        index_.erase(n.key);
        lru_.pop_back();
    }
}

const TextCache::Entry* TextCache::Get(const std::string& font, int pixelSize, const std::string& line,
                                       Color tint) {
    if (line.empty()) return nullptr;
    SDL_Color colour{255, 255, 255, 255};
    if (software_) {
        auto ch = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
        colour = {ch(tint.r), ch(tint.g), ch(tint.b), ch(tint.a)};
    }
    const std::string& path = fonts_.Resolve(font);
    std::string& key = key_;
    key = path;
    key += '\x1f';
    key += std::to_string(pixelSize);
    key += '\x1f';
    if (software_) {
        char c[12];
        SDL_snprintf(c, sizeof c, "%02x%02x%02x%02x", colour.r, colour.g, colour.b, colour.a);
        key += c;
        key += '\x1f';
    }
    key += line;
    auto it = index_.find(key);
    if (it != index_.end()) {
        // Splicing relinks the node without moving it, so the iterator stored in the index stays
        // valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        return &it->second->entry;
    }
    SDL_Surface* s = DrawLine(fonts_.LayOut(font, pixelSize, line), colour);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    Entry e{t, s->w, s->h, software_};
    SDL_FreeSurface(s);
    // Nothing has been cached yet, so a failed upload is tried again on the next call.
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    lru_.push_front(Node{key, e});
    index_[key] = lru_.begin();
    // Four bytes a pixel, the same sum Evict takes off: a 200 by 20 line counts 16000.
    bytes_ += static_cast<size_t>(e.width) * e.height * 4;
    Evict();
    return &lru_.front().entry;
}

}  // namespace engine::sdl
