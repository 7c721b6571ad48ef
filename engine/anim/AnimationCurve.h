// Keyframe curve: a float function of time given by sorted keys, cubic Hermite between
// neighbouring keys, end values held outside the key range.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// How a key's slopes are kept.
enum class TangentMode {
    Free = 0,  // the stored slopes are used as they are (explicit and flat keys)
    Auto = 1,  // recomputed from the neighbouring keys whenever the curve's keys change
};

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key (used by the segment on its left)
    float outTangent = 0;  // slope leaving the key (used by the segment on its right)
    TangentMode mode = TangentMode::Free;

    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (equal times keep their given order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Automatic key: its slopes follow the neighbouring keys so the curve runs smoothly
    // through them, and are kept up to date as keys are added, moved or removed.
    // Returns the key's index.
    int AddKey(float time, float value);
    // Explicit key with the slopes it carries (a key with mode Auto is treated as automatic).
    int AddKey(const Keyframe& key);
    // Flat key: both slopes 0.
    int AddFlatKey(float time, float value);

    // Replaces the key at `index` and returns its new index after re-sorting;
    // -1 (and no change) for an index out of range.
    int MoveKey(int index, const Keyframe& key);
    // False (and no change) for an index out of range.
    bool RemoveKey(int index);
    void ClearKeys() { keys_.clear(); }

    // 0 on an empty curve; the first/last key's value before/after the key range.
    // Keys at the same time make a step: from that time on the later key holds.
    float Evaluate(float t) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }
    int length() const { return static_cast<int>(keys_.size()); }

    // Gives key `index` one slope on both sides (so the curve's first derivative is
    // continuous there). weight 0 evens out the key's two present slopes to their mean;
    // weight 1 uses the automatic slope from the neighbouring keys; values between blend
    // the two. The key becomes Free. Out-of-range indices are ignored.
    void SmoothTangents(int index, float weight);

    // Straight line from (t0, v0) to (t1, v1): both keys carry the line's slope.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Two flat keys of the same value.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Two flat keys: starts and ends at rest.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    bool operator==(const AnimationCurve&) const = default;

  private:
    int Insert(const Keyframe& key);
    float AutoSlope(int index) const;
    void RefreshAutoTangents();

    std::vector<Keyframe> keys_;
};

}  // namespace engine
