// The page the game runs in: its size, its address's query, and the browser's frame loop.
// Only the web build compiles this folder (engine/backend/web/libraries.cmake).
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace engine::web {

struct PageSize {
    int width = 540, height = 960;  // CSS pixels
};
// The size of the browser window's inner area.
PageSize CurrentPageSize();
// The query of the page's address, with its "?" ("" when there is none).
std::string PageQuery();
// Hands the frame loop to the browser: `engine` steps once per animation frame until it
// quits. Does not return (the C++ stack is kept as it is, so `engine` lives on).
[[noreturn]] void RunFrames(Engine& engine);

}  // namespace engine::web
