#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Gradient.h"

using namespace engine;

namespace {

float SlopeLeft(const AnimationCurve& c, float t, float h = 1e-3f) {
    return (c.Evaluate(t) - c.Evaluate(t - h)) / h;
}
float SlopeRight(const AnimationCurve& c, float t, float h = 1e-3f) {
    return (c.Evaluate(t + h) - c.Evaluate(t)) / h;
}

}  // namespace

TEST(AnimationCurve, EmptyCurveIsZeroAndLoneKeyHoldsEverywhere) {
    AnimationCurve empty;
    for (float t : {-1.0f, 0.0f, 3.5f}) EXPECT_EQ(empty.Evaluate(t), 0.0f);

    AnimationCurve one;
    one.AddKey(2, 7);
    for (float t : {-1.0f, 2.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
    EXPECT_EQ(one[0].inTangent, 0.0f);
}

TEST(AnimationCurve, HermiteBetweenKeysWithSlopesScaledByInterval) {
    // Interval of 2: the slopes count twice as much as on a unit interval.
    AnimationCurve c({Keyframe{0, 0, 0, 1}, Keyframe{2, 0, -1, 0}});
    struct Case {
        float t, v;
    } cases[] = {
        {0, 0},    {2, 0},  // at the keys
        {1, 0.5f},          // h10*dt*m0 + h11*dt*m1 = 0.125*2 + 0.125*2
        {-3, 0},   {5, 0},  // held outside
    };
    for (auto k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-6f) << k.t;

    AnimationCurve flat;
    flat.AddFlatKey(0, 0);
    flat.AddFlatKey(2, 4);
    EXPECT_NEAR(flat.Evaluate(1), 2, 1e-6f);
    EXPECT_NEAR(flat.Evaluate(0.5f), 0.625f, 1e-6f);  // 4 * (3s^2 - 2s^3) at s = 0.25
    EXPECT_EQ(flat.Evaluate(-1), 0.0f);
    EXPECT_EQ(flat.Evaluate(10), 4.0f);
}

TEST(AnimationCurve, FactoriesGiveLineConstantAndEase) {
    AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    for (float t : {1.0f, 1.5f, 2.0f, 2.9f}) EXPECT_NEAR(line.Evaluate(t), 10 + (t - 1) * 5, 1e-5f) << t;
    EXPECT_EQ(line.Evaluate(0), 10.0f);
    EXPECT_EQ(line.Evaluate(4), 20.0f);

    AnimationCurve constant = AnimationCurve::Constant(0, 1, 3);
    EXPECT_EQ(constant.length(), 2);
    EXPECT_EQ(constant.Evaluate(0.4f), 3.0f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(SlopeRight(ease, 0), 0, 1e-2f);
    EXPECT_NEAR(SlopeLeft(ease, 1), 0, 1e-2f);
}

TEST(AnimationCurve, AutomaticKeysAreSmoothThroughTheirNeighbours) {
    // Added in time order, as the path builder does: the middle key must pick up its
    // right neighbour when that arrives.
    AnimationCurve inOrder;
    inOrder.AddKey(0, 0);
    inOrder.AddKey(1, 2);
    inOrder.AddKey(3, 0);
    AnimationCurve shuffled;
    EXPECT_EQ(shuffled.AddKey(3, 0), 0);
    EXPECT_EQ(shuffled.AddKey(0, 0), 0);
    EXPECT_EQ(shuffled.AddKey(1, 2), 1);
    EXPECT_EQ(inOrder, shuffled);

    for (float t : {0.0f, 1.0f, 3.0f}) EXPECT_NEAR(inOrder.Evaluate(t), t == 1 ? 2 : 0, 1e-6f);
    // Continuous first derivative at the middle key, and it is the central difference.
    EXPECT_NEAR(SlopeLeft(inOrder, 1), SlopeRight(inOrder, 1), 1e-2f);
    EXPECT_NEAR(SlopeRight(inOrder, 1), 0, 1e-2f);
    // One-sided slopes at the ends.
    EXPECT_NEAR(inOrder[0].outTangent, 2, 1e-6f);
    EXPECT_NEAR(inOrder[2].inTangent, -1, 1e-6f);
    // The rising end slope of 2 carries the first half above the chord.
    EXPECT_GT(inOrder.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, EditingKeysKeepsAutomaticNeighboursUpToDate) {
    AnimationCurve c;
    c.AddKey(0, 0);
    c.AddKey(1, 1);
    c.AddKey(2, 0);
    EXPECT_NEAR(c[1].outTangent, 0, 1e-6f);

    // Moving the last key re-sorts it to the front and refreshes every automatic slope.
    EXPECT_EQ(c.MoveKey(2, Keyframe{-2, 4, 0, 0, TangentMode::Auto}), 0);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, -2.0f);
    EXPECT_NEAR(c[1].outTangent, (1.0f - 4.0f) / 3.0f, 1e-6f);  // (v[2]-v[0])/(t[2]-t[0])
    EXPECT_NEAR(c[2].inTangent, 1, 1e-6f);

    EXPECT_TRUE(c.RemoveKey(0));
    EXPECT_NEAR(c[0].outTangent, 1, 1e-6f);  // now an end key: one-sided slope

    // Explicit keys keep the slopes they were given.
    c.AddKey(Keyframe{5, 0, 7, -7});
    EXPECT_EQ(c[2].inTangent, 7.0f);
    EXPECT_EQ(c[2].outTangent, -7.0f);

    // Out of range: reported, nothing changes.
    AnimationCurve before = c;
    EXPECT_EQ(c.MoveKey(3, Keyframe{}), -1);
    EXPECT_EQ(c.MoveKey(-1, Keyframe{}), -1);
    EXPECT_FALSE(c.RemoveKey(3));
    c.SmoothTangents(9, 1);
    EXPECT_EQ(c, before);
}

TEST(AnimationCurve, SmoothTangentsBlendsEvenedAndAutomaticSlopes) {
    AnimationCurve c({Keyframe{0, 0}, Keyframe{1, 1, 2, 4}, Keyframe{2, 3}});
    AnimationCurve even = c, smooth = c, half = c;
    even.SmoothTangents(1, 0);
    smooth.SmoothTangents(1, 1);
    half.SmoothTangents(1, 0.5f);
    EXPECT_EQ(even[1].inTangent, 3.0f);  // mean of 2 and 4
    EXPECT_EQ(even[1].outTangent, 3.0f);
    EXPECT_EQ(smooth[1].inTangent, 1.5f);  // (3 - 0) / (2 - 0)
    EXPECT_EQ(smooth[1].outTangent, 1.5f);
    EXPECT_EQ(half[1].outTangent, 2.25f);

    // A flat key appended then smoothed with weight 1 takes the slope towards its neighbour.
    AnimationCurve tail;
    tail.AddFlatKey(0, 0);
    tail.AddFlatKey(2, 1);
    tail.SmoothTangents(tail.length() - 1, 1);
    EXPECT_EQ(tail[1].inTangent, 0.5f);
    EXPECT_EQ(tail[1].mode, TangentMode::Free);
}

TEST(AnimationCurve, KeysAtTheSameTimeMakeAStep) {
    // Two nodes at one place give two keys at one time; the curve must stay finite.
    AnimationCurve c;
    c.AddKey(0, 0);
    c.AddKey(1, 1);
    c.AddKey(1, 5);
    c.AddKey(2, 5);
    for (float t : {0.0f, 0.5f, 0.999f, 1.0f, 1.5f, 2.0f}) EXPECT_TRUE(std::isfinite(c.Evaluate(t))) << t;
    EXPECT_NEAR(c.Evaluate(0.9999f), 1, 1e-2f);
    EXPECT_EQ(c.Evaluate(1), 5.0f);
    EXPECT_EQ(c[1].value, 1.0f);  // insertion order kept among equal times
    EXPECT_EQ(c[2].value, 5.0f);
}

TEST(Gradient, BlendsBetweenKeysAndHoldsTheEnds) {
    const Color red{1, 0, 0}, blue{0, 0, 1};
    // Given out of order; alpha keys do not start at 0.
    Gradient g({{blue, 1}, {red, 0}}, {{0, 0.75f}, {1, 0.25f}});
    struct Case {
        float t;
        Color c;
    } cases[] = {
        {0, {1, 0, 0, 1}},  // at the first colour key; alpha held before its first key
        {0.25f, {0.75f, 0, 0.25f, 1}},
        {0.5f, {0.5f, 0, 0.5f, 0.5f}},
        {1, {0, 0, 1, 0}},
        {-3, {1, 0, 0, 1}},  // t clamped
        {7, {0, 0, 1, 0}},
    };
    for (auto k : cases) {
        Color c = g.Evaluate(k.t);
        EXPECT_NEAR(c.r, k.c.r, 1e-6f) << k.t;
        EXPECT_NEAR(c.g, k.c.g, 1e-6f) << k.t;
        EXPECT_NEAR(c.b, k.c.b, 1e-6f) << k.t;
        EXPECT_NEAR(c.a, k.c.a, 1e-6f) << k.t;
    }
    EXPECT_EQ(g.colorKeys().front().time, 0.0f);

    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
    Gradient outOfRange({{red, -1}, {blue, 2}}, {});  // key times clamped into 0..1
    EXPECT_EQ(outOfRange.colorKeys().back().time, 1.0f);
    EXPECT_NEAR(outOfRange.Evaluate(0.5f).b, 0.5f, 1e-6f);
    EXPECT_EQ(outOfRange.Evaluate(0.5f).a, 1.0f);
}
