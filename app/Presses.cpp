#include "Presses.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"

namespace harfriz::app {

bool OnScreen(const engine::SceneObject& o) {
    return o.activeInHierarchy() && o.GetComponent<engine::ui::Button>();
}

std::vector<std::string> PressInTurn(engine::Engine& eng, const std::vector<std::string>& names, int frames) {
    size_t next = 0;
    float sincePress = 0;
    const engine::SceneObject* seen = nullptr;  // on screen at the end of the last frame
    // Once the game quits no frame runs, so a press then would never have its results.
    for (int f = 0; f < frames && !eng.quitRequested(); ++f) {
        eng.RunFrames(1, 1.0f / 60.0f);
        sincePress += 1.0f / 60.0f;
        if (next >= names.size() || sincePress < 0.5f || eng.quitRequested()) continue;
        engine::SceneObject* o = engine::FindObject(names[next]);
        // A window shown during a frame starts (and sets up its view) in the next one: the
        // button must have been on screen when one whole frame began.
        const bool ready = o && OnScreen(*o) && o == seen;
        seen = o && OnScreen(*o) ? o : nullptr;
        if (!ready) continue;
        engine::Log::Info("pressing " + names[next]);
        o->GetComponent<engine::ui::Button>()->Click();
        ++next;
        sincePress = 0;
        seen = nullptr;
    }
    return {names.begin() + static_cast<std::ptrdiff_t>(next), names.end()};
}

}  // namespace harfriz::app
