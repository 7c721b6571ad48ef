/*
 * Clamps and sorts separate lists of colour and alpha keys, then blends linearly between the two
 * keys around a requested time. Evaluation relies on sorted keys, and SetKeys, which the
 * constructor also goes through, is where that order is made. One template blends both lists, so
 * colour and alpha can differ in key count and times.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

// Like Clamp01, but a NaN time becomes 0 instead of poisoning the sort.
float Clamp01OrZero(float t) {
    return t >= 0 ? std::min(t, 1.0f) : 0.0f;
}

template <class Key>
void SortKeys(std::vector<Key>& keys) {
    for (auto& k : keys) k.time = Clamp01OrZero(k.time);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Calls blend(a, b, f) for the two keys around t (f in 0..1), or returns the held end key.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Get get) {
    // The list must not be empty, which Evaluate checks first. This return and the next leave t
    // strictly between the end keys, so the search below has a neighbour on both sides.
    if (!(t > keys.front().time)) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    auto right =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& a = *(right - 1);
    const Key& b = *right;
    // The divisor is never zero because a.time <= t < b.time: keys at 0.2 and 0.6 with t = 0.3
    // give f = 0.25.
    float f = (t - a.time) / (b.time - a.time);
    return get(a) + (get(b) - get(a)) * f;
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SortKeys(colorKeys);
    SortKeys(alphaKeys);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = Clamp01OrZero(t);
    Color out = Color::White();
    if (!colorKeys_.empty()) {
        struct Rgb {
            float r, g, b;
            Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
            Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
            Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
        };
        Rgb c = Sample<ColorKey, Rgb>(colorKeys_, t, [](const ColorKey& k) {
            return Rgb{k.color.r, k.color.g, k.color.b};
        });
        out.r = c.r;
        out.g = c.g;
        out.b = c.b;
    }
    if (!alphaKeys_.empty())
        out.a = Sample<AlphaKey, float>(alphaKeys_, t, [](const AlphaKey& k) { return k.alpha; });
    return out;
}

}  // namespace engine
