// Text metrics of the window back end: what layout measures is what the fonts draw.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/render/TextMetrics.h"

namespace engine::sdl {

// Measures with the same fonts that draw, so layout matches the pixels.
class FontTextMetrics : public TextMetrics {
  public:
    explicit FontTextMetrics(FontLibrary& fonts) : fonts_(fonts) {}
    Vector2 Measure(const std::string& utf8, const std::string& font, float pixelSize) override;
    // Width of one line (no '\n') and the line advance, in pixels at `pixelSize`.
    float LineWidth(const std::string& line, const std::string& font, float pixelSize);
    float LineSkip(const std::string& font, float pixelSize);

  private:
    FontLibrary& fonts_;
    ApproximateTextMetrics fallback_;
    // Layout measures the same lines every frame; remember their widths.
    std::unordered_map<std::string, float> widths_;
    // Scratch kept across calls, so a measure allocates nothing once its line is known.
    std::string key_;
    std::vector<std::string> lines_;
};

// Splits at '\n' (a trailing '\r' of a line is dropped).
std::vector<std::string> SplitLines(const std::string& text);
// The same into `out`, whose strings' storage is reused.
void SplitLines(const std::string& text, std::vector<std::string>& out);

}  // namespace engine::sdl
