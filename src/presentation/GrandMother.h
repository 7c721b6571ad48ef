// The greeting character of the menu: a moment after the menu first opens in a run, her
// speech bubble shows while one of her greeting sounds plays, then hides. Later menu starts
// in the same run only keep the bubble hidden.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace harfriz {

// Kept on purpose: the greeting character keeps the name scene data knows it by (docs/NAMES.md).
class GrandMother : public engine::Behaviour {
  public:
    static inline engine::PerEngine<bool> flag{"GrandMother.flag",
                                               false};  // the greeting has run in this process
    std::vector<std::shared_ptr<const engine::AudioClip>> startAudioList;
    engine::Ref<engine::SceneObject> dialougeObj;

    void Start() override;

  private:
    engine::Routine Greet();
};

}  // namespace harfriz
