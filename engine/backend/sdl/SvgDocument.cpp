#include "engine/backend/sdl/SvgDocument.h"

#include <cstdio>
#include <regex>
#include <sstream>

namespace engine::sdl::svg {

std::string Restretched(const std::string& svg, int w, int h, int naturalW, int naturalH, Crop crop) {
    static const std::regex root(R"(<svg[\s>])");
    std::smatch m;
    if (!std::regex_search(svg, m, root)) return {};
    size_t open = static_cast<size_t>(m.position(0));
    size_t close = svg.find('>', open);
    if (close == std::string::npos) return {};
    std::string tag = svg.substr(open + 4, close - open - 4);
    static const std::regex sizing(R"(\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))");
    tag = std::regex_replace(tag, sizing, "");
    std::string extra = " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                        "\" preserveAspectRatio=\"none\"";
    // Without a viewBox the document size is the view; keep it as one so the drawing scales.
    static const std::regex viewBox(
        R"(\sviewBox\s*=\s*["']\s*([-0-9.eE]+)[\s,]+([-0-9.eE]+)[\s,]+([-0-9.eE]+)[\s,]+([-0-9.eE]+)\s*["'])");
    float vx = 0, vy = 0, vw = static_cast<float>(naturalW), vh = static_cast<float>(naturalH);
    std::smatch vb;
    if (std::regex_search(tag, vb, viewBox)) {
        vx = std::stof(vb.str(1)), vy = std::stof(vb.str(2)), vw = std::stof(vb.str(3)),
        vh = std::stof(vb.str(4));
        tag = vb.prefix().str() + vb.suffix().str();
    } else if (std::regex_search(tag, std::regex(R"(\sviewBox\s*=)"))) {
        return {};  // a viewBox this cannot read
    }
    char box[160];
    std::snprintf(box, sizeof box, " viewBox=\"%.9g %.9g %.9g %.9g\"", vx + crop.x * vw, vy + crop.y * vh,
                  crop.w * vw, crop.h * vh);
    extra += box;
    return svg.substr(0, open + 4) + extra + tag + svg.substr(close);
}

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
    w = static_cast<int>(fw);
    h = static_cast<int>(fh);
    return w > 0 && h > 0;
}

}  // namespace engine::sdl::svg
