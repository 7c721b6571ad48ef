// A small help popup: shown when the behaviour is first enabled and by ShowHelp (for a
// scene control), which counts its openings in the engine preferences ("HelpShowed") and
// hides the popup again after 5 seconds, playing its "HideHelp" clip.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace harfriz {

class tutorial_help : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> help;  // the popup
    // The popup is up and may be hidden; set whenever it is shown.
    bool showHelp = false;
    static inline engine::PerEngine<bool> replay{"tutorial_help.replay", false};

    static constexpr float kHideAfterSeconds = 5;

    void ShowHelp();
    void HideHelp();
    void Play() {}

    void OnEnable() override;

  private:
    void Reveal();
    bool enabledOnce_ = false;
};

}  // namespace harfriz
