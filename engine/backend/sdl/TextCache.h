// Text lines turned into textures for the window back end, kept while they are in use.
#pragma once

#include <SDL2/SDL.h>

#include <list>
#include <string>
#include <unordered_map>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/core/Math.h"

namespace engine::sdl {

// Text rendered once per (font, size, line) and tinted at draw time; the software renderer,
// which blends tinted textures slowly, gets the colour rendered in (and keyed by it). Least
// recently used lines are dropped once the cache holds more than its budget.
class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool tintBaked = false;  // drawn in its colour already: draw it untinted
    };
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, bool software = false,
              size_t budgetBytes = 8u << 20);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null for an empty line or when the font cannot draw. Valid until the next Get.
    const Entry* Get(const std::string& font, int pixelSize, const std::string& line,
                     Color tint = Color::White());
    void Clear();
    size_t bytes() const { return bytes_; }
    size_t size() const { return lru_.size(); }

  private:
    struct Node {
        std::string key;
        Entry entry;
    };
    void Evict();
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    bool software_;
    size_t budget_;
    size_t bytes_ = 0;
    std::list<Node> lru_;  // front = most recently used
    std::unordered_map<std::string, std::list<Node>::iterator> index_;
    std::string key_;  // scratch: a lookup allocates nothing
};

}  // namespace engine::sdl
