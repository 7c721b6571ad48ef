// Spring integrators that move the letter tiles and props after their targets, an
// angle-aware interpolation for the rotation springs, and a string reversal.
//
// Each spring call is one integration step, made once per physics step. The caller owns
// the spring's state (`buffer`, a velocity-like value): it chases the remaining distance
// at rate `damp` and is applied at rate `spring`. The physics step is read from
// engine::Time::FixedDelta() at every call.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace harfriz {

class Util {
  public:
    Util() = delete;

    // buffer = lerp(buffer, to - from, clamp01(dt * damp)); returns from + buffer * dt * spring.
    static float Spring(float from, float to, float& buffer, float damp, float spring);
    // The same per component.
    static engine::Vector3 SpringPosition(engine::Vector3 from, engine::Vector3 to, engine::Vector3& buffer,
                                          float damp, float spring);
    // Euler angles in degrees: buffer = LerpVertor3Angle(buffer, to - from, dt * damp), so the
    // buffer turns the short way round; returns from + buffer * dt * spring.
    static engine::Vector3 SpringRotation(engine::Vector3 from, engine::Vector3 to, engine::Vector3& buffer,
                                          float damp, float spring);
    // The Euler form on the two rotations' Euler angles, converted back to a rotation.
    static engine::Quaternion SpringRotation(engine::Quaternion from, engine::Quaternion to,
                                             engine::Vector3& buffer, float damp, float spring);

    // Per component, degrees, along the shorter way: d = (to - from) wrapped into 0..360,
    // minus 360 when above 180; from + d * clamp01(t). The result is not wrapped.
    static engine::Vector3 LerpVertor3Angle(engine::Vector3 from, engine::Vector3 to, float t);

    // UTF-16 units in reverse order.
    static std::u16string Reverse(std::u16string_view s);
    // The UTF-8 form reverses whole characters: for text of the Basic Multilingual Plane
    // (all Persian text) that is the same as reversing UTF-16 units, and a character
    // outside it stays one valid character instead of a broken surrogate pair.
    // Invalid bytes come back as U+FFFD.
    static std::string Reverse(const std::string& utf8);
};

}  // namespace harfriz
