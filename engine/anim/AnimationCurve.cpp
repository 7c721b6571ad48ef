#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    RefreshAutoTangents();
}

int AnimationCurve::Insert(const Keyframe& key) {
    // After any keys of the same time, so a later key at that time takes over from there.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = keys_.insert(it, key);
    int index = static_cast<int>(it - keys_.begin());
    RefreshAutoTangents();
    return index;
}

int AnimationCurve::AddKey(float time, float value) {
    return Insert(Keyframe{time, value, 0, 0, TangentMode::Auto});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    return Insert(key);
}

int AnimationCurve::AddFlatKey(float time, float value) {
    return Insert(Keyframe{time, value, 0, 0, TangentMode::Free});
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    keys_.erase(keys_.begin() + index);
    return Insert(key);
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    RefreshAutoTangents();
    return true;
}

// Central difference over the two neighbours, a one-sided slope at the ends and 0 for a
// lone key. A neighbour at the same time (a step) does not count as a neighbour.
float AnimationCurve::AutoSlope(int i) const {
    const Keyframe& k = keys_[static_cast<size_t>(i)];
    const Keyframe* prev = i > 0 ? &keys_[static_cast<size_t>(i - 1)] : nullptr;
    const Keyframe* next = i + 1 < length() ? &keys_[static_cast<size_t>(i + 1)] : nullptr;
    if (prev && !(prev->time < k.time)) prev = nullptr;
    if (next && !(next->time > k.time)) next = nullptr;
    if (prev && next) return (next->value - prev->value) / (next->time - prev->time);
    if (next) return (next->value - k.value) / (next->time - k.time);
    if (prev) return (k.value - prev->value) / (k.time - prev->time);
    return 0;
}

void AnimationCurve::RefreshAutoTangents() {
    for (int i = 0; i < length(); ++i) {
        Keyframe& k = keys_[static_cast<size_t>(i)];
        if (k.mode != TangentMode::Auto) continue;
        k.inTangent = k.outTangent = AutoSlope(i);
    }
}

void AnimationCurve::SmoothTangents(int index, float weight) {
    if (index < 0 || index >= length()) return;
    float w = std::clamp(weight, 0.0f, 1.0f);
    Keyframe& k = keys_[static_cast<size_t>(index)];
    float even = (k.inTangent + k.outTangent) * 0.5f;
    if (!std::isfinite(even)) even = 0;
    float slope = even + (AutoSlope(index) - even) * w;
    k.inTangent = k.outTangent = slope;
    k.mode = TangentMode::Free;
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (!(t > keys_.front().time)) return keys_.front().value;  // also catches NaN
    if (t >= keys_.back().time) return keys_.back().value;
    // First key strictly after t; its predecessor starts the segment, so the segment
    // always has a positive length.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), t,
                                  [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    float dt = b.time - a.time;
    float m0 = a.outTangent, m1 = b.inTangent;
    // An infinite slope means a stepped segment; hold the left value instead of NaN.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * m0 + h01 * b.value + h11 * dt * m1;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

}  // namespace engine
