// Reading an SVG document's root tag, so the art cache knows a drawing's size before (and
// without) parsing the whole document.
#pragma once

#include <string>

namespace engine::sdl::svg {

// The size an SVG rasterises at whole: the root's width and height in pixels, else its
// viewBox. False when the document says it some other way (units, percent), which is then
// learnt by parsing it.
bool DocumentSize(const std::string& svg, int& w, int& h);

}  // namespace engine::sdl::svg
