// Rasterised art kept on disk between runs, so a start reads its screens' pixels instead of
// rasterising them again. One file per piece of art at one size, named by a hash of its key:
// the art's content (a hash of its bytes), what was asked of it (size, crop) and the program's
// version (a new build rasterises anew). Each file holds its key and a checksum of its
// pixels; a file that is short, of another key or whose pixels do not match is deleted and
// the art rasterised again. Files are written whole under a temporary name and renamed, and
// past the size bound the least recently used go first.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::sdl {

class ArtStore {
  public:
    // `folder` is made when first written to. A run writes at most `runBytes`: what a start
    // and the first screens need, not every size an animation passes through.
    explicit ArtStore(std::filesystem::path folder, std::uint64_t maxBytes = 160ull << 20,
                      std::uint64_t runBytes = 64ull << 20);

    // A key for art of these bytes asked for as `request` (its size, its crop).
    static std::string Key(std::uint64_t contentHash, const std::string& request);
    // 64-bit FNV-1a, for the art's bytes.
    static std::uint64_t Hash(const void* data, size_t n);

    // Pixels (ARGB8888) kept under `key`, at exactly w × h, into `pixels` rows `pitch` apart;
    // false when there are none, or they are damaged (the file is then deleted). `opaque`:
    // whether every pixel is opaque, as kept with them.
    bool Read(const std::string& key, int w, int h, void* pixels, int pitch, bool& opaque);
    // The same into a new ARGB8888 surface of the kept size; null when there is none.
    SDL_Surface* Read(const std::string& key);
    // Keeps pixels (ARGB8888) under `key`. A failure to write only loses the saving.
    void Write(const std::string& key, int w, int h, const void* pixels, int pitch, bool opaque);
    void Write(const std::string& key, SDL_Surface* s);

    const std::filesystem::path& folder() const { return folder_; }
    int reads() const { return reads_; }

  private:
    std::filesystem::path File(const std::string& key) const;
    void Prune();

    std::filesystem::path folder_;
    std::uint64_t maxBytes_;
    std::uint64_t runBytesLeft_;
    int reads_ = 0;
};

// The program's version as the art store sees it: the store's own format, SDL's and
// SDL_image's versions, the SVG rasteriser's, and the executable's size and time where it can
// be told.
const std::string& ArtVersion();

}  // namespace engine::sdl
