// The table of scenes in build order. Each scene lives in its own file and adds itself
// here, so adding a scene touches one line.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace harfriz {

struct SceneEntry {
    std::string name;
    std::function<void()> build;
};

inline constexpr const char* kMenuScene = "Menu";

const std::vector<SceneEntry>& SceneList();

// Scene builders.
void BuildStartScene();

}  // namespace harfriz
