// Art textures: SVG rasterised at the size it is drawn, PNG loaded once (by SDL2_image). Each
// SVG document is parsed once, when first rasterised (or when its size can only be learnt so),
// and every size, crop and band of it is rasterised from that one parse. A size
// asked for in several frames in a row (a resting sprite) is rasterised exactly, so it is drawn
// pixel for pixel; other sizes (a sprite scaling in an animation) round up to a size bucket so
// they do not rasterise every frame. Art seen for the first time is rasterised at its exact
// size at once, so a still screen is ready in one pass. Keyed by (asset path, size); what the
// current screen draws is always kept and the budget is what is kept past it, least recently
// used dropped first (see Evict). Missing or broken art draws as a magenta outline, with one
// warning per path.
//
// The software renderer blends a texture fast only when it is not tinted, so there tints are
// baked into tinted copies of the texture (a few per texture, kept with it), read from the
// texture's own pixels (the renderer's streaming textures give them back when locked).
#pragma once

#include <SDL2/SDL.h>

#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/ArtStore.h"
#include "engine/backend/sdl/SvgImage.h"
#include "engine/core/Math.h"

namespace engine::sdl {

class ArtCache {
  public:
    struct Texture {
        SDL_Texture* texture = nullptr;  // null: draw the placeholder
        int width = 0, height = 0;       // texture pixels
        bool tintBaked = false;          // the tint is in the pixels: draw it untinted
    };
    // The art's own size in pixels (an SVG's document size); 0 × 0 for missing art.
    struct Natural {
        int width = 0, height = 0;
        bool svg = false;
        bool missing = true;
    };
    struct Want {
        float longSide = 0;          // on-screen pixels of the art's longer side
        int exactW = 0, exactH = 0;  // the on-screen size, unturned or turned (0: sheared)
        // Drawn turned: the exact size only once it has held for a while (art that turns and
        // breathes a little keeps its bucket; a sun that only turns gets a texel a pixel).
        bool turned = false;
        Color tint = Color::White();
        // Only this part of the art at exactW × exactH (pixels from its top left; cropW 0:
        // all of it): art much larger than the screen is rasterised where it shows.
        int cropX = 0, cropY = 0, cropW = 0, cropH = 0;
    };

    // `software`: bake tints (see above).
    ArtCache(SDL_Renderer* renderer, bool software, size_t budgetBytes = 24u << 20);
    ~ArtCache();
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    const Natural& NaturalSize(const std::string& asset);
    // A texture for drawing `asset`. Valid until the next call. `texture` is null for missing art.
    Texture Get(const std::string& asset, const Want& want);
    Texture Get(const std::string& asset, float longSide) { return Get(asset, Want{longSide}); }
    // Software renderer: a nine-slice of `asset` composed once at exactly want.exactW ×
    // want.exactH, the art's borders `srcBorder` (its own pixels: left, bottom, right, top)
    // mapped to `dstBorder` (screen pixels), so it draws as one unscaled copy. Null texture
    // (draw the nine pieces instead) on other renderers and until the size is seen again.
    Texture GetSliced(const std::string& asset, const Want& want, const float srcBorder[4],
                      const int dstBorder[4]);

    // The smallest bucket >= px: 16 · √2^k rounded, at most 4096.
    static int Bucket(float px);

    // Marks the start of a frame. Past the budget beyond the larger of the last frame's art and
    // this frame's so far, art that neither drew goes, now and as this frame's needs come in,
    // then art only the last frame drew (a screen left behind).
    void BeginFrame();
    void SetBudget(size_t bytes) { budget_ = bytes; }
    // SVG art rasterised from now on is kept in `store`, and read back from it instead of
    // rasterised where it was kept before (by this run or an earlier one).
    void UseStore(std::unique_ptr<ArtStore> store) { store_ = std::move(store); }
    // Art read back from the store rather than rasterised.
    int storeReads() const { return store_ ? store_->reads() : 0; }

    size_t bytes() const { return bytes_; }
    int rasterisations() const { return rasterisations_; }
    // SVG documents parsed: at most once each.
    int parses() const { return parses_; }
    int mostRasterisationsOfOneArt() const { return mostForOne_; }
    // Art made (rasterised or read back) at a size it had been made at before: let go, then
    // wanted again.
    int remade() const { return remade_; }
    void Clear();

  private:
    using Key = std::tuple<std::string, int, int>;  // asset, width or bucket, height or -1
    // A key looked up without copying its name; the maps take either.
    struct KeyView {
        std::string_view asset;
        int w, h;
    };
    static KeyView View(const Key& k) { return {std::get<0>(k), std::get<1>(k), std::get<2>(k)}; }
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(View(k)); }
    };
    struct KeyEq {
        using is_transparent = void;
        static bool Same(const KeyView& a, const KeyView& b) {
            return a.w == b.w && a.h == b.h && a.asset == b.asset;
        }
        bool operator()(const Key& a, const Key& b) const { return Same(View(a), View(b)); }
        bool operator()(const Key& a, const KeyView& b) const { return Same(View(a), b); }
        bool operator()(const KeyView& a, const Key& b) const { return Same(a, View(b)); }
    };
    struct Variant {
        Uint32 tint;
        SDL_Texture* texture;
    };
    struct Node {
        Key key;
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // kept to bake tints where `texture` cannot be read back
        bool readable = false;          // `texture` gives its pixels when locked
        int width = 0, height = 0;
        size_t bytes = 0;             // everything this node holds
        std::vector<Variant> tinted;  // newest last
        unsigned lastFrame = 0;
        struct AskedTint {
            Uint32 tint;
            unsigned frame;
        };
        std::vector<AskedTint> asked;  // tints asked for lately, baked or not
    };
    // The pixels of a node's texture for reading while this lives: the kept copy, or the
    // locked texture itself. `surface` is null when neither is there.
    struct Pixels {
        explicit Pixels(const Node& n);
        ~Pixels();
        Pixels(const Pixels&) = delete;
        Pixels& operator=(const Pixels&) = delete;
        SDL_Surface* surface = nullptr;

      private:
        SDL_Texture* locked_ = nullptr;
        bool owned_ = false;
    };
    struct Source {
        std::string file;        // resolved path; empty when missing
        std::string data;        // the SVG's bytes until they are parsed
        std::uint64_t hash = 0;  // of the SVG's bytes, for the store
        std::unique_ptr<svg::Image> parsed;
        Natural natural;
        int rasterised = 0;
    };
    Source& Load(const std::string& asset);
    // The SVG parsed, on first use; null (with SDL's error set) when it does not parse.
    const svg::Image* Parsed(Source& src);
    Node* Find(const KeyView& key);
    // The found node, moved to the front and marked as drawn this frame.
    Node* Use(std::unordered_map<Key, std::list<Node>::iterator, KeyHash, KeyEq>::iterator it);
    Node* Insert(const Key& key, SDL_Surface* s);
    bool SeenEnough(const KeyView& key, int frames);
    // Marks a node as drawn this frame.
    void Drawn(Node& n);
    void Made(const Key& key);
    SDL_Surface* Rasterise(Source& src, int w, int h);
    // Large art at w × h (either may be 0: kept to the aspect) on several threads; null when
    // it is too small to be worth it or a band fails.
    static SDL_Surface* RasteriseInBands(const Source& src, const svg::Image& doc, int w, int h);
    // How many bands art at w × h is rasterised in (0: whole), with w and h completed.
    static int Bands(const Source& src, int& w, int& h);
    static bool RasteriseInBands(const svg::Image& doc, int w, int h, int bands, void* pixels, int pitch);
    // The drawing at w × h; with one side 0 (or both) the other keeps its aspect.
    static SDL_Surface* RasteriseWhole(const svg::Image& doc, int w, int h);
    // `doc` placed `at` on a new surface of w × h.
    static SDL_Surface* Draw(const svg::Image& doc, const svg::Placement& at, int w, int h);
    Node* RasteriseIntoTexture(const Key& key, Source& src, int w, int h);
    void Finish(SDL_Texture* t, bool opaque);
    Node* Keep(const Key& key, SDL_Texture* t, int w, int h, SDL_Surface* pixels);
    // The part (x, y, cw, ch: fractions of the drawing) at w × h pixels.
    SDL_Surface* RasteriseCrop(Source& src, int w, int h, float x, float y, float cw, float ch);
    void Count(Source& src);
    // The store's key for `src` at w × h (and a crop, "" for none); empty without a store.
    std::string StoreKey(const Source& src, int w, int h, const std::string& crop = {}) const;
    SDL_Surface* FromStore(const std::string& key);
    void ToStore(const std::string& key, SDL_Surface* s);
    SDL_Texture* Upload(SDL_Surface* s);
    SDL_Texture* Tinted(Node& n, Color tint);
    void Free(Node& n);
    void Evict();

    SDL_Renderer* renderer_;
    bool software_;
    bool readBack_;  // software renderer whose textures read back: no pixel copies kept
    size_t budget_;
    size_t bytes_ = 0;
    int rasterisations_ = 0;
    int parses_ = 0;
    int mostForOne_ = 0;
    int remade_ = 0;
    std::unordered_set<Key, KeyHash, KeyEq> made_;
    unsigned frame_ = 1;
    size_t lastFrameBytes_ = 0;  // art the last frame drew
    size_t drawnBytes_ = 0;      // art this frame has drawn so far (the nodes of this frame)
    std::unordered_map<std::string, Source> sources_;
    std::list<Node> lru_;
    using Index = std::unordered_map<Key, std::list<Node>::iterator, KeyHash, KeyEq>;
    Index index_;
    struct Asked {
        unsigned lastFrame = 0;
        int streak = 0;  // frames in a row it was asked for
    };
    std::unordered_map<Key, Asked, KeyHash, KeyEq> asked_;  // exact sizes asked for, not rasterised yet
    std::unique_ptr<ArtStore> store_;
};

}  // namespace engine::sdl
