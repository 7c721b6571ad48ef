// The word being dragged out, shown above the board on a backing that fits its width.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace harfriz {

class CurrentWordShower : public engine::Behaviour {
  public:
    engine::Ref<engine::TextMesh> text;
    engine::Ref<engine::TextMesh> shadow;
    engine::Ref<engine::SpriteRenderer> bg;  // sliced; its width follows the text

    // Shows `s` shaped for display; the backing is as wide as the drawn text plus 0.5
    // (0 for an empty word) and keeps its height.
    void SetText(const std::string& s);
};

}  // namespace harfriz
