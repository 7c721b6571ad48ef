// A rope (or a banner's string) drawn by a line renderer that waves sideways. The rest shape
// is a straight line up to `height`, or an arc across `arcWidth` shaped by `arcCurve`. Every
// third frame the points swing along the object's right direction; ropes created one after
// another animate on alternating frames.
#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace engine {
class LineRenderer;
}

namespace harfriz {

class Rope : public engine::Behaviour {
  public:
    float height = 1;
    int segment = 10;
    float width = 0.1f;
    bool arc = false;
    float arcWidth = 1;
    engine::Vector2 uvScale{1, 1}, uvOffset{0, 0};
    engine::AnimationCurve arcCurve;
    engine::Ref<engine::LineRenderer> lineRenderer;
    int vertexCount = 0;
    std::vector<engine::Vector3> vetrs;  // the rest shape
    float anim_power = 0, anim_speed = 0, anim_wave = 0, anim_seed = 0;
    float time = 0;
    float time2 = 0;  // advanced, never read
    int cOpt = 0;
    static inline engine::PerEngine<int> seed{"Rope.seed", 0};

    void Start() override;
    void Update() override;

  private:
    // u = 0, 1/segment, 2/segment, … summed in single precision, while u < 1.
    template <class F>
    void ForEachU(F f) const;
    void Animate();
};

}  // namespace harfriz
