// Measures strings for layout and bounds. The headless back end answers with a
// deterministic approximation; the window back end answers from the font.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // Size in pixels of `utf8` drawn with `font` at `pixelSize` (lines split at '\n').
    virtual Vector2 Measure(const std::string& utf8, const std::string& font, float pixelSize) = 0;
};

// 0.55 em per code point, 1.2 em per line: stable across machines, for tests.
class ApproximateTextMetrics : public TextMetrics {
  public:
    Vector2 Measure(const std::string& utf8, const std::string& font, float pixelSize) override;
};

}  // namespace engine
