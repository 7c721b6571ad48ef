/*
 * Searches an SVG's text with regular expressions for a size in pixels, without an XML parser. The
 * first svg tag is cut out and its width and height are tried; viewBox is read only when both are
 * absent, and whatever does not fit returns false.
 */
#include "engine/backend/sdl/SvgDocument.h"

#include <regex>
#include <sstream>

namespace engine::sdl::svg {

bool DocumentSize(const std::string& svg, int& w, int& h) {
    static const std::regex root(R"(<svg[\s>][^>]*>)");
    std::smatch m;
    if (!std::regex_search(svg, m, root)) return false;
    const std::string tag = m.str(0);
    // Compiled once: compiling a pattern costs more than searching a document with it.
    static const std::regex width(R"(\swidth\s*=\s*["']([^"']*)["'])"),
        height(R"(\sheight\s*=\s*["']([^"']*)["'])"), viewBox(R"(\sviewBox\s*=\s*["']([^"']*)["'])");
    auto attr = [&](const std::regex& re, std::string& out) {
        std::smatch a;
        if (!std::regex_search(tag, a, re)) return false;
        out = a.str(1);
        return true;
    };
    // The whole value must match, so "12.5px" gives 12.5 while "50%" and "2em" are refused, as is
    // zero.
    auto pixels = [](const std::string& v, float& out) {
        static const std::regex number(R"(\s*([0-9]*\.?[0-9]+)\s*(px)?\s*)");
        std::smatch n;
        if (!std::regex_match(v, n, number)) return false;
        out = std::stof(n.str(1));
        return out > 0;
    };
    std::string ws, hs, vb;
    float fw = 0, fh = 0;
    bool hasW = attr(width, ws), hasH = attr(height, hs);
    if (hasW && hasH) {
        if (!pixels(ws, fw) || !pixels(hs, fh)) return false;
    } else if (!hasW && !hasH && attr(viewBox, vb)) {
        // The first two numbers are read only to get past them to the width and height.
        float x, y;
        std::istringstream in(vb);
        char sep;
        if (!(in >> x)) return false;
        if (in.peek() == ',') in >> sep;
        if (!(in >> y)) return false;
        if (in.peek() == ',') in >> sep;
        if (!(in >> fw)) return false;
        if (in.peek() == ',') in >> sep;
        if (!(in >> fh) || fw <= 0 || fh <= 0) return false;
    } else {
        return false;
    }
    // Fractions are cut off, so 24.9 becomes 24 and 0.5 becomes 0, which fails the test below.
    w = static_cast<int>(fw);
    h = static_cast<int>(fh);
    return w > 0 && h > 0;
}

}  // namespace engine::sdl::svg
