#include "engine/backend/sdl/SvgImage.h"

#include <SDL2/SDL.h>

#include <cfloat>

// nanosvg's implementation, compiled here only, with the C library SDL_image's build of it uses
// (IMG_svg.c), so art rasterises as it did through SDL_image. Its folder is a system include:
// it is not held to our warnings.
#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#undef HAVE_STDIO_H
#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include <nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvgrast.h>
#undef free
#undef malloc
#undef memcpy
#undef memset
#undef qsort
#undef realloc
#undef sscanf
#undef strchr
#undef strcmp
#undef strncmp
#undef strncpy
#undef strlen
#undef strstr
#undef strtol
#undef strtoll
#undef acosf
#undef atan2f
#undef cosf
#undef ceilf
#undef fabs
#undef fabsf
#undef floorf
#undef fmodf
#undef pow
#undef sinf
#undef sqrt
#undef sqrtf
#undef tanf
#undef roundf

namespace engine::sdl::svg {

std::unique_ptr<Image> Image::Parse(std::string doc) {
    // Pixels at 96 to the inch, as SDL_image reads SVG.
    NSVGimage* image = nsvgParse(doc.data(), "px", 96.0f);
    if (!image) return nullptr;
    if (!(image->width > 0 && image->height > 0)) {
        nsvgDelete(image);
        return nullptr;
    }
    return std::unique_ptr<Image>(new Image(image));
}

Image::~Image() {
    nsvgDelete(image_);
}

float Image::width() const {
    return image_->width;
}

float Image::height() const {
    return image_->height;
}

Placement Image::Stretched(int w, int h, Crop crop) const {
    Placement at;
    at.sx = static_cast<float>(w) / (crop.w * image_->width);
    at.sy = static_cast<float>(h) / (crop.h * image_->height);
    at.tx = -crop.x * image_->width * at.sx;
    at.ty = -crop.y * image_->height * at.sy;
    return at;
}

bool Image::Rasterise(const Placement& at, void* rgba, int w, int h, int pitch) const {
    NSVGrasterizer* r = nsvgCreateRasterizer();
    if (!r) return false;
    // Reads the image only (see nanosvgrast.h), so threads may share it.
    nsvgRasterizeXY(r, image_, at.tx, at.ty, at.sx, at.sy, static_cast<unsigned char*>(rgba), w, h, pitch);
    // It gives up quietly when its scanline cannot be had; that buffer is then missing.
    const bool ok = w <= 0 || r->scanline != nullptr;
    nsvgDeleteRasterizer(r);
    return ok;
}

}  // namespace engine::sdl::svg
