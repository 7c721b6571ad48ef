#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Math, RoundHalfToEven) {
    struct Case {
        float in;
        float out;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {0.49f, 0}, {0.51f, 1}};
    for (auto c : cases) EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
}

TEST(Math, EulerRoundTrip) {
    Vector3 angles[] = {{0, 0, 30}, {10, 20, 30}, {0, 90.5f, 0}, {45, 0, 300}};
    for (auto a : angles) {
        Vector3 back = Quaternion::Euler(a).EulerAngles();
        EXPECT_NEAR(back.x, a.x, 1e-3f);
        EXPECT_NEAR(back.y, a.y, 1e-3f);
        EXPECT_NEAR(back.z, a.z, 1e-3f);
    }
    // Close to straight up or down the pitch stays exact; yaw and roll lose a little to float
    // precision. Only at the pole itself do they become one turn, all of it in yaw.
    struct Pole {
        Vector3 in, out;
    } poles[] = {
        {{89.8f, 30, 10}, {89.8f, 30, 10}},
        {{270.2f, 30, 10}, {270.2f, 30, 10}},
        {{90, 30, 10}, {90, 20, 0}},
        {{270, 30, 10}, {270, 40, 0}},
    };
    for (auto p : poles) {
        Vector3 back = Quaternion::Euler(p.in).EulerAngles();
        EXPECT_NEAR(back.x, p.out.x, 1e-3f) << p.in.x;
        EXPECT_NEAR(back.y, p.out.y, 5e-3f) << p.in.x;
        EXPECT_NEAR(back.z, p.out.z, 5e-3f) << p.in.x;
    }
    Vector3 r = Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0};
    EXPECT_NEAR(r.x, 0, 1e-6f);
    EXPECT_NEAR(r.y, 1, 1e-6f);
}
