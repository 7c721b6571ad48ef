/*
 * Estimates text size from the longest line's code points and the line count, so an empty string
 * is still one line high. "ab\nc" at 10 pixels gives 11 by 24.
 */
#include "engine/render/TextMetrics.h"

#include <algorithm>

namespace engine {

Vector2 ApproximateTextMetrics::Measure(const std::string& utf8, const std::string&, float pixelSize) {
    int lines = 1, col = 0, widest = 0;
    for (unsigned char c : utf8) {
        if (c == '\n') {
            ++lines;
            col = 0;
            continue;
        }
        if ((c & 0xC0) != 0x80) widest = std::max(widest, ++col);  // count code points, not bytes
    }
    return {widest * 0.55f * pixelSize, lines * 1.2f * pixelSize};
}

}  // namespace engine
