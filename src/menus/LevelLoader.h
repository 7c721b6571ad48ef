// The loading scene "LevelLoader", which stands between "Menu" and "Game" whenever either
// is entered from the other (and when "Game" reloads itself).
//
// LevelLoader::Load(name) remembers the target in a process-wide field and loads the
// loading scene. There a random loading tip is shown and a routine, in scaled game time:
// waits 1 s; starts loading the target with activation held back; waits a frame if the
// load is already past 0.8, then 0.3 s; plays the exit animation (animator bool "end");
// waits 1 s; lets the target activate. The screen is therefore up for at least 2.3 s. The
// bar shows clamp(2 x progress, 0, 1) every frame while the load runs.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AsyncOperation;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace harfriz {

class LevelLoader : public engine::Behaviour {
  public:
    static inline engine::PerEngine<std::string> _levelName{
        "LevelLoader._levelName"};  // survives the scene change
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ui::Slider> loadingSlider;
    engine::Ref<engine::ui::Text> TipText;
    std::shared_ptr<engine::AsyncOperation> asyncOpt;

    static constexpr const char* kSceneName = "LevelLoader";

    // A target that is not a registered scene is refused with an error (the player stays
    // where they are rather than on a loading screen that never ends). When the loading
    // scene itself is missing, the target is loaded directly.
    static void Load(const std::string& levelName);

    void Start() override;
    void Update() override;
    engine::Routine Loading();

    // The loading screen's objects under a new root: backdrop, tip, bar and the animator
    // with the "end" exit animation. Returns the LevelLoader.
    static LevelLoader* BuildScene();
};

// The scene builder for "LevelLoader".
void BuildLevelLoaderScene();

}  // namespace harfriz
