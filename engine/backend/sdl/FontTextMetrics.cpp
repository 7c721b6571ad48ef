/*
 * Measures text by splitting it into lines, taking the widest line and multiplying the line
 * advance by the line count. Widths come from FontLibrary's laid-out glyphs at a whole pixel size,
 * are cached, and are then scaled to the fractional size asked for.
 */
#include "engine/backend/sdl/FontTextMetrics.h"

#include <algorithm>

namespace engine::sdl {

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    SplitLines(text, lines);
    return lines;
}

// Empty text gives one empty line, and "a\n" gives two, so a trailing newline still adds height in
// Measure.
void SplitLines(const std::string& text, std::vector<std::string>& out) {
    size_t start = 0, count = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        if (count == out.size()) out.emplace_back();
        std::string& line = out[count++];
        line.assign(text, start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    out.resize(count);
}

float FontTextMetrics::LineWidth(const std::string& line, const std::string& font, float pixelSize) {
    if (line.empty()) return 0;
    int px = FontLibrary::PixelSizeFor(pixelSize);
    if (!fonts_.Get(font, px)) return fallback_.Measure(line, font, pixelSize).x;
    key_ = fonts_.Resolve(font);
    // A control character separates the parts, so font path, size and line text do not run
    // together in the key.
    key_ += '\x1f';
    key_ += std::to_string(px);
    key_ += '\x1f';
    key_ += line;
    auto hit = widths_.find(key_);
    // The cache holds widths at the whole size px: at pixelSize 14.5, px is 15, and a stored 150
    // returns 145.
    if (hit != widths_.end()) return hit->second * pixelSize / px;
    int total = fonts_.LayOut(font, px, line).width;
    if (widths_.size() > 20000) widths_.clear();  // a crude bound; typical screens reuse few lines
    widths_.emplace(key_, static_cast<float>(total));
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
    SplitLines(utf8, lines_);
    float widest = 0;
    for (auto& l : lines_) widest = std::max(widest, LineWidth(l, font, pixelSize));
    return {widest, LineSkip(font, pixelSize) * static_cast<float>(lines_.size())};
}

}  // namespace engine::sdl
