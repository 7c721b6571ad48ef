#include "presentation/Util.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace harfriz {

using engine::Quaternion;
using engine::Vector3;
using engine::Mathf::Clamp01;

float Util::Spring(float from, float to, float& buffer, float damp, float spring) {
    const float dt = engine::Time::FixedDelta();
    buffer = engine::Mathf::LerpUnclamped(buffer, to - from, Clamp01(dt * damp));
    return from + buffer * dt * spring;
}

Vector3 Util::SpringPosition(Vector3 from, Vector3 to, Vector3& buffer, float damp, float spring) {
    const float dt = engine::Time::FixedDelta();
    buffer = Vector3::LerpUnclamped(buffer, to - from, Clamp01(dt * damp));
    return from + buffer * (dt * spring);
}

Vector3 Util::SpringRotation(Vector3 from, Vector3 to, Vector3& buffer, float damp, float spring) {
    const float dt = engine::Time::FixedDelta();
    buffer = LerpVertor3Angle(buffer, to - from, dt * damp);
    return from + buffer * (dt * spring);
}

namespace {

// The signed step from `from` to `to` the short way round, in (-180, 180].
float ShortAngle(float from, float to) {
    float d = engine::Mathf::Repeat(to - from, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float LerpAngle(float from, float to, float t) {
    return from + ShortAngle(from, to) * t;
}

float EulerDistance(Vector3 a, Vector3 b) {
    return std::fabs(ShortAngle(a.x, b.x)) + std::fabs(ShortAngle(a.y, b.y)) +
           std::fabs(ShortAngle(a.z, b.z));
}

}  // namespace

Quaternion Util::SpringRotation(Quaternion from, Quaternion to, Vector3& buffer, float damp, float spring) {
    const Vector3 target = to.EulerAngles();
    Vector3 current = from.EulerAngles();
    // Every rotation has a second Euler form, (180 - x, y + 180, z + 180). Near +-90 degrees
    // of pitch a step can cross the pole, and reading it back in the first form flips yaw and
    // roll by half a turn, so the spring stalls short of the target; taking the form nearer
    // the target keeps the angles continuous. Elsewhere it is the first form.
    const Vector3 other{180 - current.x, current.y + 180, current.z + 180};
    if (EulerDistance(other, target) < EulerDistance(current, target)) current = other;
    return Quaternion::Euler(SpringRotation(current, target, buffer, damp, spring));
}

Vector3 Util::LerpVertor3Angle(Vector3 from, Vector3 to, float t) {
    t = Clamp01(t);
    return {LerpAngle(from.x, to.x, t), LerpAngle(from.y, to.y, t), LerpAngle(from.z, to.z, t)};
}

std::u16string Util::Reverse(std::u16string_view s) {
    return std::u16string(s.rbegin(), s.rend());
}

std::string Util::Reverse(const std::string& utf8) {
    std::u32string chars;
    if (utf8::find_invalid(utf8.begin(), utf8.end()) == utf8.end()) {
        chars = utf8::utf8to32(utf8);
    } else {
        chars = utf8::utf8to32(utf8::replace_invalid(utf8));
    }
    std::reverse(chars.begin(), chars.end());
    return utf8::utf32to8(chars);
}

}  // namespace harfriz
