// Builds a ribbon mesh (a road, a river, a track) along the PathCurve of its own object:
// rows across the path, columns across its width, shaped by a cross-section height curve,
// the path's per-node width, extrusion, physics weight and first meta-data channel, an
// optional sine wave, and optionally draped onto the ground by downward line casts.
//
// Nothing happens by itself: Make() is an authoring step, run when a scene is assembled.
// The mesh goes to the object's MeshFilter (and, with gnerateCollider, its MeshCollider).
// Rows are evenly spaced except the last segment, which is twice as long; the row texture
// coordinate runs 12·j/(L+2) and is 12 on the last row. The last row takes the path's
// direction from just before its end, where the path itself has none.
#pragma once

#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace harfriz {

enum class MeshOriantation { Hoizontal = 0, Vecrtical = 1 };

class MeshMaker : public engine::Behaviour {
  public:
    MeshMaker();

    engine::AnimationCurve heightCurve;  // cross-section profile over the width, 0 … 1
    bool autoUpdate = false;             // not used
    int width_segment = 2;               // W: W + 2 columns
    int length_segment = 10;             // L: L + 2 rows
    float width = 1;                     // half width of the strip
    bool fixByPhysics = false;
    float upRay = 5;
    float downRay = 300;
    bool gnerateCollider = false;
    float offsetExtrude = 0;
    float offsetHeight = 0;
    float waveScale = 0;
    float wavePower = 0;
    engine::Vector2 uvScale{1, 1};
    engine::Vector2 uvOffset{0, 0};
    uint32_t physicsLayer = 0;  // layers the line casts hit; none by default
    bool flip = false;          // not used
    MeshOriantation oriantation = MeshOriantation::Hoizontal;

    void Make();
    // `v` in this object's local coordinates.
    engine::Vector3 WorldToLocaPos(engine::Vector3 v) const;
};

}  // namespace harfriz
