// --press: pressing named buttons in turn while the game runs frames.
#pragma once

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace harfriz::app {

// An object is on screen to press when it is active and has a button.
bool OnScreen(const engine::SceneObject& o);

// Runs up to `frames` frames of 1/60 s, pressing each named button in turn as soon as it is
// on screen since the frame before (so that its window has started) and half a second has
// passed since the previous press. Stops when the game quits (no frame would run to carry a
// press out). Returns the names never pressed.
std::vector<std::string> PressInTurn(engine::Engine& eng, const std::vector<std::string>& names, int frames);

}  // namespace harfriz::app
