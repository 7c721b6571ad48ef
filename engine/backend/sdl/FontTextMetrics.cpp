/*
 * Measures text by laying it out with the drawing fonts. Measure splits the text into lines and
 * takes the widest line and the line advance times the line count. Fonts open at whole pixel
 * sizes, so results are scaled back to the size asked for.
 */
#include "engine/backend/sdl/FontTextMetrics.h"

#include <algorithm>

namespace engine::sdl {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        // Text "a\r\nb\n" gives "a", "b" and an empty last line, and empty text gives one empty
        // line, so it still measures one line high.
        size_t nl = text.find('\n', start);
        std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

float FontTextMetrics::LineWidth(const std::string& line, const std::string& font, float pixelSize) {
    if (line.empty()) return 0;
    int px = FontLibrary::PixelSizeFor(pixelSize);
    if (!fonts_.Get(font, px)) return fallback_.Measure(line, font, pixelSize).x;
    // The key uses the resolved file, so names that lead to the same font share entries; the
    // separators keep file, size and text apart.
    std::string key = fonts_.Resolve(font);
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += line;
    auto hit = widths_.find(key);
    // The cache holds the width at px. A width of 60 at px 12 becomes 62 for a pixelSize of 12.4.
    if (hit != widths_.end()) return hit->second * pixelSize / px;
    int total = fonts_.LayOut(font, px, line).width;
    if (widths_.size() > 20000) widths_.clear();  // a crude bound; typical screens reuse few lines
    widths_.emplace(std::move(key), static_cast<float>(total));
    return static_cast<float>(total) * pixelSize / px;
}

float FontTextMetrics::LineSkip(const std::string& font, float pixelSize) {
    int px = FontLibrary::PixelSizeFor(pixelSize);
    TTF_Font* f = fonts_.Get(font, px);
    if (!f) return 1.2f * pixelSize;
    return static_cast<float>(TTF_FontLineSkip(f)) * pixelSize / px;
}

Vector2 FontTextMetrics::Measure(const std::string& utf8, const std::string& font, float pixelSize) {
    if (pixelSize <= 0) return {};
    auto lines = SplitLines(utf8);
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, LineWidth(l, font, pixelSize));
    return {widest, LineSkip(font, pixelSize) * static_cast<float>(lines.size())};
}

}  // namespace engine::sdl
