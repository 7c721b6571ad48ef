#include "presentation/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Time.h"

using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using harfriz::Util;

namespace {

// The springs read the running engine's physics step at every call (0.02 s in a fresh one).
class UtilSpring : public ::testing::Test {
  protected:
    engine::Harness harness_;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(UtilSpring, SpringStepsTheBufferThenThePosition) {
    struct Case {
        float from, to, buffer, damp, spring, bufferAfter, result;
    } cases[] = {
        {0, 10, 0, 5, 5, 1, 0.1f},    // buffer moves 0.1 of the way; 1 * 0.02 * 5
        {2, 10, 3, 50, 5, 8, 2.8f},   // damp * dt = 1: buffer jumps to the remaining distance
        {2, 10, 3, 500, 5, 8, 2.8f},  // beyond 1 it is clamped, never overshoots
        {5, 5, 4, 25, 10, 2, 5.4f},   // at the target the buffer still carries the spring on
    };
    for (auto c : cases) {
        float buffer = c.buffer;
        EXPECT_NEAR(Util::Spring(c.from, c.to, buffer, c.damp, c.spring), c.result, 1e-5f)
            << c.from << "->" << c.to;
        EXPECT_NEAR(buffer, c.bufferAfter, 1e-5f);
    }

    Vector3 buffer{0, 3, 0};
    Vector3 pos = Util::SpringPosition({0, 2, 1}, {10, 10, 1}, buffer, 50, 5);
    ExpectNear(buffer, {10, 8, 0});
    ExpectNear(pos, {1, 2.8f, 1});

    // The step is read at every call.
    Time::SetFixedDelta(0.01f);
    float b = 0;
    EXPECT_NEAR(Util::Spring(0, 10, b, 5, 5), 0.025f, 1e-6f);
    EXPECT_NEAR(b, 0.5f, 1e-6f);
}

TEST(Util, LerpVertor3AngleTakesTheShortWay) {
    struct Case {
        float from, to, t, out;
    } cases[] = {
        {350, 10, 0.5f, 360},                        // through 0, not back through 180
        {10, 350, 0.5f, 0},   {0, 180, 1, 180},      // exactly half a turn goes forward
        {0, 190, 1, -170},    {0, 720 + 30, 1, 30},  // whole turns dropped
        {20, 40, 2, 40},                             // t clamped
        {20, 40, -1, 20},
    };
    for (auto c : cases) {
        Vector3 r = Util::LerpVertor3Angle({c.from, 0, c.from}, {c.to, 0, c.to}, c.t);
        EXPECT_NEAR(r.x, c.out, 1e-4f) << c.from << "->" << c.to << " t " << c.t;
        EXPECT_NEAR(r.z, c.out, 1e-4f);
        EXPECT_NEAR(r.y, 0, 1e-6f);
    }
}

TEST_F(UtilSpring, SpringRotationTurnsTheShortWay) {
    Vector3 buffer{};
    // 350 -> 10: the remaining -340 is read as +20.
    Vector3 r = Util::SpringRotation(Vector3{350, 0, 0}, Vector3{10, 0, 0}, buffer, 50, 5);
    ExpectNear(buffer, {20, 0, 0});
    ExpectNear(r, {352, 0, 0});

    Vector3 qbuffer{};
    Quaternion q =
        Util::SpringRotation(Quaternion::Euler(0, 0, 350), Quaternion::Euler(0, 0, 10), qbuffer, 50, 5);
    ExpectNear(qbuffer, {0, 0, 20}, 1e-2f);
    ExpectNear(q.EulerAngles(), {0, 0, 352}, 1e-2f);
}

TEST_F(UtilSpring, SpringRotationReachesATargetNearStraightUpOrDown) {
    for (float pitch : {88.9f, 88.7f, -88.8f, -89.0f, 89.5f, -89.5f, 60.0f}) {
        Quaternion target = Quaternion::Euler(pitch, 30, 10), q = Quaternion::Identity();
        Vector3 buffer{};
        for (int i = 0; i < 2000; ++i) q = Util::SpringRotation(q, target, buffer, 10, 10);
        float dot = std::fabs(q.x * target.x + q.y * target.y + q.z * target.z + q.w * target.w);
        float degrees = 2 * std::acos(std::min(1.0f, dot)) * 57.29578f;
        EXPECT_LT(degrees, 0.1f) << "pitch " << pitch;
    }
}

TEST(Util, ReverseFlipsUnits) {
    EXPECT_EQ(Util::Reverse(std::u16string()), u"");
    EXPECT_EQ(Util::Reverse(std::string()), "");
    EXPECT_EQ(Util::Reverse(u"\u0633\u0644\u0627\u0645"), u"\u0645\u0627\u0644\u0633");
    EXPECT_EQ(Util::Reverse(std::string("\u0633\u0644\u0627\u0645 ab")), "ba \u0645\u0627\u0644\u0633");
    // UTF-16 reversal is unit by unit; the UTF-8 form keeps a non-BMP character whole.
    EXPECT_EQ(Util::Reverse(u"a\U0001F600"), std::u16string(u"\xDE00\xD83D"
                                                            u"a"));
    EXPECT_EQ(Util::Reverse(std::string("a\U0001F600")), "\U0001F600a");
    EXPECT_EQ(Util::Reverse(std::string("a\xff")),
              "\xEF\xBF\xBD"
              "a");
}
