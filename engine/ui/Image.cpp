/*
 * Stores an image's fill fraction within 0..1, NaN becoming 0.
 */
#include "engine/ui/Image.h"

#include <cmath>

namespace engine::ui {

void Image::SetFillAmount(float f) {
    fillAmount_ = std::isnan(f) ? 0.0f : Mathf::Clamp01(f);
}

}  // namespace engine::ui
