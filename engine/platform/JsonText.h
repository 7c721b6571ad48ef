// Reading a JSON text for the engine's and the game's file readers. One entry point so that
// every way a text can fail (bad syntax, and a number too large for a double, which the
// library reports as a different kind of error) comes out as one error type saying where.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

namespace engine {

// "parse error at line 3, column 7: ..." or "number overflow parsing '1e400' at line 3,
// column 7": the library's text without its "[json.exception...]" tag, with the place.
struct JsonTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole text as one JSON value. Throws JsonTextError.
nlohmann::json ParseJsonText(std::string_view text);

}  // namespace engine
