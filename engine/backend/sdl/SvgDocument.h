// Rewriting and reading an SVG document's root tag, so the art cache can rasterise a drawing at
// any size or a part of it: SDL_image keeps the aspect ratio of what it rasterises and learns a
// document's size only by rasterising it.
#pragma once

#include <string>

namespace engine::sdl::svg {

// A part of the drawing, in fractions of the whole.
struct Crop {
    float x = 0, y = 0, w = 1, h = 1;
};

// The SVG document with its root set to exactly w × h, stretched to fill it: SDL_image keeps
// the aspect ratio of what it rasterises, nanosvg honours preserveAspectRatio="none". Empty
// when the document has no <svg> tag to rewrite.
std::string Restretched(const std::string& svg, int w, int h, int naturalW, int naturalH, Crop crop = {});

// The size SDL_image gives an SVG rasterised at its own size: the root's width and height in
// pixels, else its viewBox. False when the document says it some other way (units, percent),
// which is then learnt by rasterising.
bool DocumentSize(const std::string& svg, int& w, int& h);

}  // namespace engine::sdl::svg
