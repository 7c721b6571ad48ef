// The screen-wide white fade of a scene: a full-screen white image over everything whose
// alpha is the fade. FadeIn goes to white at 4 per second (0.25 s) and runs its
// continuation; the overlay stays up. FadeOut goes from white at 2 per second (0.5 s),
// then hides the overlay and runs its continuation. A fade-out follows a fade-in, whose
// overlay is still enabled. Waits are frame steps of scaled game time.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace harfriz {

class FadeSystem : public engine::Behaviour {
  public:
    static inline engine::PerEngine<engine::Ref<FadeSystem>> instance{"FadeSystem.instance"};
    engine::Ref<engine::ui::Image> _renderer;

    // Without a fade in the scene the continuation runs at once (with a warning), so a
    // page switch never hangs on a missing overlay.
    static void FadeIn(std::function<void()> onEnd);
    static void FadeOut(std::function<void()> onEnd);

    void OnCreate() override;

    engine::Routine FadeInRoutine(std::function<void()> onEnd);
    engine::Routine FadeOutRoutine(std::function<void()> onEnd);

    // A FadeSystem on a full-screen white overlay in a canvas of its own drawn over the
    // scene's other canvases; the overlay starts disabled.
    static FadeSystem* Build(int sortingOrder = 1000);
};

}  // namespace harfriz
