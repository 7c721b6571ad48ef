#include "presentation/Util.h"

#include <algorithm>

#include <utf8.h>

#include "engine/core/Time.h"

namespace harfriz {

using engine::Mathf::Clamp01;
using engine::Quaternion;
using engine::Vector3;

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

Quaternion Util::SpringRotation(Quaternion from, Quaternion to, Vector3& buffer, float damp, float spring) {
    return Quaternion::Euler(SpringRotation(from.EulerAngles(), to.EulerAngles(), buffer, damp, spring));
}

namespace {

float LerpAngle(float from, float to, float t) {
    float d = engine::Mathf::Repeat(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return from + d * t;
}

}  // namespace

Vector3 Util::LerpVertor3Angle(Vector3 from, Vector3 to, float t) {
    t = Clamp01(t);
    return {LerpAngle(from.x, to.x, t), LerpAngle(from.y, to.y, t), LerpAngle(from.z, to.z, t)};
}

std::u16string Util::Reverse(std::u16string_view s) { return std::u16string(s.rbegin(), s.rend()); }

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
