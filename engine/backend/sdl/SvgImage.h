// An SVG drawing parsed once (by nanosvg) and rasterised from then on at any size, stretch or
// part of it. Rasterising only reads the parsed drawing, so several threads may rasterise one
// at once (each call has a rasteriser of its own).
#pragma once

#include <memory>
#include <string>

struct NSVGimage;

namespace engine::sdl::svg {

// Which rasteriser this is, for the art store's keys: other pixels from another one.
inline constexpr const char* kRasteriser = "nanosvg of SDL_image 2.6.3, scaled in x and y";

// A part of the drawing, in fractions of the whole.
struct Crop {
    float x = 0, y = 0, w = 1, h = 1;
};

// Where the drawing lands: its point (x, y) on pixel (x·sx + tx, y·sy + ty).
struct Placement {
    float sx = 1, sy = 1, tx = 0, ty = 0;
};

class Image {
  public:
    // Null when `doc` is no drawing nanosvg can read (or has no size). Takes the bytes: the
    // parser works in them.
    static std::unique_ptr<Image> Parse(std::string doc);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // The document's size in pixels.
    float width() const;
    float height() const;

    // The part `crop` of the drawing stretched over w × h pixels.
    Placement Stretched(int w, int h, Crop crop = {}) const;
    // Rasterises into `rgba` (w × h pixels of 4 bytes, R G B A in memory, `pitch` bytes a row),
    // which it overwrites. False when out of memory.
    bool Rasterise(const Placement& at, void* rgba, int w, int h, int pitch) const;

  private:
    explicit Image(NSVGimage* image) : image_(image) {}
    NSVGimage* image_;
};

}  // namespace engine::sdl::svg
