// Art textures: SVG rasterised by SDL2_image at the size it is drawn (rounded up to a size
// bucket so a slowly scaling sprite does not rasterise every frame), PNG loaded once. Keyed by
// (asset path, bucket), least recently used dropped past the budget. Missing or broken art
// draws as a magenta outline, with one warning per path.
#pragma once

#include <SDL2/SDL.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::sdl {

class ArtCache {
public:
    struct Texture {
        SDL_Texture* texture = nullptr;  // null: draw the placeholder
        int width = 0, height = 0;      // texture pixels
    };
    // The art's own size in pixels (an SVG's document size); 0 × 0 for missing art.
    struct Natural {
        int width = 0, height = 0;
        bool svg = false;
        bool missing = true;
    };

    explicit ArtCache(SDL_Renderer* renderer, size_t budgetBytes = 256u << 20);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    const Natural& NaturalSize(const std::string& asset);
    // A texture for drawing `asset` with its longer side about `screenPixels` long. Valid until
    // the next call. `texture` is null for missing art.
    Texture Get(const std::string& asset, float screenPixels);

    // The smallest bucket >= px: 16 · √2^k, at most 4096.
    static int Bucket(float px);

    size_t bytes() const { return bytes_; }
    int rasterisations() const { return rasterisations_; }
    void Clear();

private:
    struct Node {
        std::string asset;
        int bucket;
        Texture tex;
    };
    struct Source {
        std::string file;  // resolved path; empty when missing
        std::string data;  // the SVG's bytes, kept to rasterise other sizes
        Natural natural;
    };
    Source& Load(const std::string& asset);
    SDL_Texture* Upload(SDL_Surface* s);
    void Evict();

    SDL_Renderer* renderer_;
    size_t budget_;
    size_t bytes_ = 0;
    int rasterisations_ = 0;
    std::unordered_map<std::string, Source> sources_;
    std::list<Node> lru_;
    std::map<std::pair<std::string, int>, std::list<Node>::iterator> index_;
};

}  // namespace engine::sdl
