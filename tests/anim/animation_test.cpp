/*
 * Tests the animation player and its clips by stepping a headless world in fixed time slices and
 * reading back transforms, colours and event counts. Most tests add small clips, start one with
 * Play and advance frames; others sample a clip at a chosen time without any frame passing. The
 * frame after Play shows the clip at time 0 and does not advance it, so the helper takes one step
 * more than the requested time needs. Expected values follow from linear curves and can be worked
 * out by hand.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;
using animtest::Events;
using animtest::Tint;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so times add up without drift

// x goes 0 -> 1 over one second.
AnimationClip Ramp(const std::string& name, WrapMode wrap) {
    AnimationClip c(name, 1, wrap);
    c.Track(AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 1));
    return c;
}

class AnimationTest : public ::testing::Test {
  protected:
    // Automatic playing is switched off before the first frame, so that nothing runs until a test
    // calls Play.
    void SetUp() override {
        obj = h.world().Create("obj");
        anim = obj->AddComponent<Animation>();
        anim->playAutomatically = false;
        events = obj->AddComponent<Events>();
    }
    float x() const { return obj->transform().localPosition().x; }
    // Play now; the first frame shows the clip at 0, each further frame advances kDt.
    void PlayAndRun(const std::string& clip, float seconds) {
        ASSERT_TRUE(anim->Play(clip));
        h.Step(kDt);
        // The half added before the cast rounds to the nearest frame count: 1.5 seconds is 12
        // further frames.
        h.Steps(static_cast<int>(seconds / kDt + 0.5f), kDt);
    }

    // Built afresh for each test, so log counts and clips do not carry over. The pointers below
    // refer to objects in its world.
    Harness h;
    SceneObject* obj = nullptr;
    Animation* anim = nullptr;
    Events* events = nullptr;
};

}  // namespace

TEST(AnimationClipTest, WrapModesPastTheEnd) {
    struct Case {
        WrapMode wrap;
        double time;
        float expected;
    };
    // With length 1, Loop keeps the fraction (2.5 gives 0.5, 3 gives 0), while PingPong runs back
    // on odd passes: 1.25 gives 2 - 1.25 = 0.75, and 3 is the far end again. Once clamps at both
    // ends, so -1 gives 0.
    const Case cases[] = {
        {WrapMode::Once, 0.25, 0.25f},     {WrapMode::Once, 1.25, 1},       {WrapMode::Once, 7, 1},
        {WrapMode::Loop, 1.25, 0.25f},     {WrapMode::Loop, 2.5, 0.5f},     {WrapMode::Loop, 3, 0},
        {WrapMode::PingPong, 1.25, 0.75f}, {WrapMode::PingPong, 2.5, 0.5f}, {WrapMode::PingPong, 3, 1},
        {WrapMode::Once, -1, 0},
    };
    for (const Case& c : cases) {
        AnimationClip clip = Ramp("r", c.wrap);
        EXPECT_FLOAT_EQ(clip.WrapTime(c.time), c.expected) << static_cast<int>(c.wrap) << " at " << c.time;
    }
}

TEST(AnimationClipTest, LengthFollowsLastKeyOrEventUnlessGiven) {
    AnimationClip c("c");
    // The event at 0.6 lies after the last key at 0.4, so it sets the length until SetLength
    // overrides it.
    c.Track(AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.4f, 2)).Event(0.6f, "e");
    EXPECT_FLOAT_EQ(c.length(), 0.6f);
    c.SetLength(2);
    EXPECT_FLOAT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(AnimationClip("empty").length(), 0);
}

// The three clips run one after another on the same player, and each one writes x, so no reset is
// needed between them.
TEST_F(AnimationTest, PlayerFollowsWrapModeOverTime) {
    anim->AddClip(Ramp("once", WrapMode::Once));
    anim->AddClip(Ramp("loop", WrapMode::Loop));
    anim->AddClip(Ramp("pingpong", WrapMode::PingPong));

    PlayAndRun("once", 1.5f);
    EXPECT_FLOAT_EQ(x(), 1);  // holds the last frame
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1);

    PlayAndRun("loop", 2.25f);
    EXPECT_FLOAT_EQ(x(), 0.25f);
    EXPECT_TRUE(anim->IsPlaying("loop"));
    // Normalized time keeps counting passes for a loop, here 2.25, whereas the finished Once clip
    // above reports exactly 1.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 2.25f);

    PlayAndRun("pingpong", 1.25f);
    EXPECT_FLOAT_EQ(x(), 0.75f);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimationTest, EventsCallHandlersOncePerPass) {
    events->Listen("Mid");
    events->Listen("End");
    events->Listen("Start");
    AnimationClip once("once", 1);
    once.Event(0, "Start").Event(0.5f, "Mid").Event(1, "End");
    // Copied before either clip is added, then renamed, because the player finds clips by name.
    AnimationClip loop = once;
    loop.name = "loop";
    loop.wrapMode = WrapMode::Loop;
    anim->AddClip(once);
    anim->AddClip(loop);

    PlayAndRun("once", 3);
    EXPECT_EQ((*events)["Start"], 1);
    EXPECT_EQ((*events)["Mid"], 1);
    EXPECT_EQ((*events)["End"], 1);  // exactly at the end of a Once clip

    // Both clips send the same event names, so the counts of the first run must be cleared.
    events->count.clear();
    PlayAndRun("loop", 2.5f);  // passes start at 0, 1 and 2
    EXPECT_EQ((*events)["Start"], 3);
    // Mid falls at 0.5, 1.5 and 2.5. The last is exactly where the run stops, so an event on the
    // final frame's time counts. End falls only at 1 and 2.
    EXPECT_EQ((*events)["Mid"], 3);
    EXPECT_EQ((*events)["End"], 2);
}

TEST_F(AnimationTest, PingPongFiresTurningPointsOnce) {
    events->Listen("Ends");
    AnimationClip c("pp", 1, WrapMode::PingPong);
    c.Event(0, "Ends").Event(1, "Ends");
    anim->AddClip(c);
    // A turning point ends one pass and begins the next. Firing it for both would give 7 instead
    // of 4.
    PlayAndRun("pp", 3.5f);  // turns at 0, 1, 2, 3
    EXPECT_EQ((*events)["Ends"], 4);
}

TEST_F(AnimationTest, ALargeStepStillFiresEveryPassInOrder) {
    std::vector<std::string> order;
    events->OnEvent("a", [&] { order.push_back("a"); });
    events->OnEvent("b", [&] { order.push_back("b"); });
    AnimationClip c("c", 0.1f, WrapMode::Loop);
    // Added out of time order on purpose of the check below: the player must fire by time, not by
    // the order of adding.
    c.Event(0.08f, "b").Event(0.02f, "a");
    anim->AddClip(c);
    anim->Play("c");
    h.Step(0.25f);  // time 0
    // One frame covers two and a half passes of 0.1 seconds. The next "b" would come at 0.28,
    // after the frame's end, so the list stops at "a".
    h.Step(0.25f);  // passes through 0.02, 0.08, 0.12, 0.18, 0.22
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "b", "a"}));
}

TEST_F(AnimationTest, NewPlayReplacesThePlayingClipFromItsStart) {
    anim->AddClip(Ramp("a", WrapMode::Loop));
    AnimationClip b("b", 1);
    b.Track(AnimatedProperty::PositionY, AnimationCurve::Linear(0, 10, 1, 20));
    anim->AddClip(b);

    PlayAndRun("a", 0.5f);
    ASSERT_FLOAT_EQ(x(), 0.5f);
    ASSERT_TRUE(anim->Play("b"));
    EXPECT_FALSE(anim->IsPlaying("a"));
    EXPECT_TRUE(anim->IsPlaying("b"));
    // Play resets the time at once, but y is written only by the next frame, which shows 10. The
    // frame after that adds 10 * 0.125 and gives 11.25.
    EXPECT_FLOAT_EQ(anim->time(), 0);
    h.Step(kDt);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 10);
    h.Step(kDt);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 10 + 10 * kDt);
    EXPECT_FLOAT_EQ(x(), 0.5f);  // what "a" wrote stays

    // Playing the same clip again starts it over.
    h.Steps(3, kDt);
    anim->Play("b");
    h.Step(kDt);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 10);
}

TEST_F(AnimationTest, HandlerThatPlaysAnotherClipCutsTheOldPassShort) {
    // Both events share the time 0.5 and so fall due in the same frame. Switch comes first and
    // replaces the clip, after which Late must not fire, although its time has been reached.
    anim->AddClip(AnimationClip("first", 1).Event(0.5f, "Switch").Event(0.5f, "Late"));
    anim->AddClip(Ramp("second", WrapMode::Once));
    events->OnEvent("Switch", [this] { anim->Play("second"); });
    events->Listen("Late");
    PlayAndRun("first", 1);
    EXPECT_EQ((*events)["Late"], 0);
    // Four of the eight frames remain after the switch, too few for the one-second clip to finish.
    EXPECT_TRUE(anim->IsPlaying("second"));
}

TEST_F(AnimationTest, StopRewindAndDefaultClip) {
    anim->AddClip(Ramp("a", WrapMode::Loop));
    anim->AddClip(Ramp("b", WrapMode::Loop));
    // The first clip added becomes the default until another is chosen, and Play without a name
    // uses it.
    EXPECT_EQ(anim->defaultClip(), "a");
    anim->SetDefaultClip("b");
    ASSERT_TRUE(anim->Play());
    EXPECT_TRUE(anim->IsPlaying("b"));
    h.Steps(4, kDt);
    // Rewind keeps the clip playing. The next frame shows time 0 instead of advancing from where
    // the clip was.
    anim->Rewind();
    EXPECT_TRUE(anim->IsPlaying());
    h.Step(kDt);
    EXPECT_FLOAT_EQ(x(), 0);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    h.Steps(3, kDt);
    // Had the player kept running, x would have reached 0.375 after three frames.
    EXPECT_FLOAT_EQ(x(), 0);
}

TEST_F(AnimationTest, UnknownClipIsRefusedWithOneWarning) {
    EXPECT_FALSE(anim->Play("nope"));
    EXPECT_FALSE(anim->Play("nope"));
    EXPECT_FALSE(anim->Play());  // no clips at all
    // The count covers all three calls: the repeated name adds no second warning, and neither does
    // Play without clips.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(h.log().Contains("nope"));
}

TEST_F(AnimationTest, SpeedScalesTheAdvance) {
    anim->AddClip(Ramp("a", WrapMode::Once));
    anim->speed = 2;
    PlayAndRun("a", 0.25f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
}

// Track paths are names relative to the player's object, such as "a/b" for a grandchild. SampleAt
// applies the values at once, so no frame is stepped in this test.
TEST_F(AnimationTest, TracksDriveChildrenColoursAndActiveFlag) {
    SceneObject* letter = h.world().Create("Letter", &obj->transform());
    Tint* tint = letter->AddComponent<Tint>();
    SceneObject* deep = h.world().Create("b", &h.world().Create("a", &obj->transform())->transform());
    Tint* deepTint = deep->AddComponent<Tint>();
    deepTint->color.a = 0.5f;

    AnimationClip c("all", 1);
    c.Track("Letter", AnimatedProperty::ScaleY, AnimationCurve::Linear(0, 1, 1, 3))
        .Track("Letter", AnimatedProperty::RotationZ, AnimationCurve::Linear(0, 0, 1, 90))
        .Track("Letter", AnimatedProperty::ColorG, AnimationCurve::Linear(0, 1, 1, 0))
        .Track("Letter", AnimatedProperty::ColorA, AnimationCurve::Constant(0, 1, 0.25f))
        .Track("a", AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 0, 1, 1))
        .Track("a/b", AnimatedProperty::PositionZ, AnimationCurve::Constant(0, 1, -2))
        .Track("a/b", AnimatedProperty::Active,
               AnimationCurve({{0, 1, 0, 0}, {0.5f, 1, 0, 0}, {0.5f, 0, 0, 0}}))
        .Track("Missing", AnimatedProperty::PositionX, AnimationCurve::Constant(0, 1, 5));
    // The Active curve has two keys at 0.5, which makes a hard step from 1 to 0 there. The
    // "Missing" track has no target and must not stop the others from being applied.
    anim->AddClip(c);
    ASSERT_TRUE(anim->SampleAt("all", 0.25f));
    EXPECT_FLOAT_EQ(letter->transform().localScale().y, 1.5f);
    EXPECT_NEAR(letter->transform().localEulerAngles().z, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(tint->color.g, 0.75f);
    EXPECT_FLOAT_EQ(tint->color.a, 0.25f);
    EXPECT_FLOAT_EQ(tint->color.r, 1);
    EXPECT_FLOAT_EQ(deepTint->color.a, 0.5f * 0.25f);  // group alpha scales the child's own alpha
    EXPECT_FLOAT_EQ(deep->transform().localPosition().z, -2);
    EXPECT_TRUE(deep->activeSelf());
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Missing"));

    anim->SampleAt("all", 0.75f);
    EXPECT_FALSE(deep->activeSelf());
    // The factor applies to the child's own 0.5, not to the 0.125 left by the previous sample, so
    // repeated sampling does not fade it further.
    EXPECT_FLOAT_EQ(deepTint->color.a, 0.5f * 0.75f);
    anim->SampleAt("all", 0.2f);
    EXPECT_TRUE(deep->activeSelf());  // inactive targets are still found and re-activated
    // Three samples met the missing target, but it is reported once.
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 1);
}

TEST_F(AnimationTest, GroupAlphaAdoptsAlphaSetByOthers) {
    Tint* tint = obj->AddComponent<Tint>();
    AnimationClip c("fade", 1);
    c.Track(AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 0, 1, 1));
    anim->AddClip(c);
    anim->SampleAt("fade", 1);
    tint->color.a = 0.4f;  // game code dims it while the clip is at rest
    anim->SampleAt("fade", 0.5f);
    // The alpha of 0.4 set from outside becomes the new base, so half of it is 0.2. The last
    // sample returns to 0.4, which shows that the clip's own 0.2 was not taken as a base.
    EXPECT_FLOAT_EQ(tint->color.a, 0.2f);
    anim->SampleAt("fade", 1);
    EXPECT_FLOAT_EQ(tint->color.a, 0.4f);
}

// Uses its own harness instead of the fixture, because the fixture turns automatic playing off and
// this test depends on it.
TEST(AnimationSharedTest, PrefabInstancesShareClipsAndPlayAutomatically) {
    Harness h;
    auto clip = std::make_shared<const AnimationClip>(Ramp("spin", WrapMode::Loop));
    SceneObject* a = h.world().Create("a");
    SceneObject* b = h.world().Create("b");
    for (SceneObject* o : {a, b}) o->AddComponent<Animation>()->AddClip(clip);
    h.Step(kDt);  // Start plays the default clip, seen at 0
    h.Steps(2, kDt);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 2 * kDt);
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 2 * kDt);
    // Comparing addresses shows that the player holds the shared clip itself, not a copy.
    EXPECT_EQ(a->GetComponent<Animation>()->clip("spin"), clip.get());

    // Re-enabled, a playAutomatically player starts its default clip over.
    a->SetActive(false);
    a->SetActive(true);
    h.Step(kDt);
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, 0);
}
