// Colour gradient over 0..1: colour keys and alpha keys blended separately.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Gradient {
  public:
    struct ColorKey {
        Color color;  // its alpha is not used; alpha comes from the alpha keys
        float time = 0;
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
        bool operator==(const AlphaKey&) const = default;
    };

    // Without keys a gradient is opaque white everywhere.
    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    // Keys in any order; times are clamped to 0..1 and the keys sorted by time (equal
    // times keep their given order, and the later one holds from that time on).
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

    // t is clamped to 0..1; linear blend between neighbouring keys, end keys held.
    // No colour keys gives white, no alpha keys gives alpha 1.
    Color Evaluate(float t) const;

    const std::vector<ColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphaKeys_; }

    bool operator==(const Gradient&) const = default;

  private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
};

}  // namespace engine
