// Exact log lines, for one-word lines that a fragment search would find inside others.
#pragma once

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace harfriz_test {

inline bool HasLine(const engine::LogCapture& log, engine::LogLevel level, const std::string& text) {
    const auto& lines = log.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const engine::LogLine& l) { return l.level == level && l.text == text; });
}

}  // namespace harfriz_test
