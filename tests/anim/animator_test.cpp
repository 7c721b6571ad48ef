/*
 * Drives an Animator inside a headless engine and checks which state it rests in, what pose it
 * writes to the scene object and which clip events reach the handlers. Tests set parameters or
 * call Play, advance the harness by fixed steps, then read the state and the transform or tint.
 * The step matters: parameter changes take effect on the next one, and the frame that enters a
 * state shows its clip at time 0. The first tests build small controllers by hand, the later ones
 * take the ready-made window and switch controllers.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/backend/headless/Harness.h"

using namespace engine;
using animtest::Events;
using animtest::Tint;

namespace {

// A sixteenth of a second is exact in binary, so sums of steps carry no rounding error and the
// expected poses can be worked out by counting frames.
constexpr float kDt = 0.0625f;

// Holds x at one constant value, so the object's position tells which state's clip was applied,
// whatever the time within it.
AnimationClip Marker(const std::string& name, float x, float length = 0.5f) {
    AnimationClip c(name, length);
    c.Track(AnimatedProperty::PositionX, AnimationCurve::Constant(0, length, x));
    return c;
}

// The harness owns the world, and the three pointers only refer to objects living in it. SetUp
// leaves the animator without a controller, so each test must set one before stepping.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        obj = h.world().Create("obj");
        animator = obj->AddComponent<Animator>();
        events = obj->AddComponent<Events>();
    }
    Harness h;
    SceneObject* obj = nullptr;
    Animator* animator = nullptr;
    Events* events = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, TransitionsOnParameterConditions) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter("flag", AnimatorParameterType::Bool)
        .AddParameter("level", AnimatorParameterType::Int)
        .AddParameter("speed", AnimatorParameterType::Float)
        .AddParameter("go", AnimatorParameterType::Trigger);
    ctl->AddEmptyState("Idle");
    for (const char* s : {"Flag", "Level2", "NotZero", "Low", "Fast", "Go"}) ctl->AddEmptyState(s);
    ctl->AddTransition("Idle", "Flag").If("flag");
    ctl->AddTransition("Idle", "Level2").Equals("level", 2);
    // All three conditions must hold together: level 3 passes, 7 fails the upper bound, and 2
    // fails the lower one and goes to Level2 instead.
    ctl->AddTransition("Idle", "NotZero").NotEqual("level", 0).Less("level", 5).Greater("level", 2);
    ctl->AddTransition("Idle", "Fast").Greater("speed", 1.5f);
    ctl->AddTransition("Idle", "Low").Less("speed", -1);
    ctl->AddTransition("Idle", "Go").Trigger("go");
    // Its four conditions hold when the parameters are at false, 0 and 0. They hold from Go as
    // well, so the trigger case has to be read after exactly one step.
    ctl->AddAnyStateTransition("Idle").IfNot("flag").Equals("level", 0).Less("speed", 1).Greater("speed", -1);

    struct Case {
        const char* what;
        std::function<void(Animator&)> set;
        const char* expected;
    };
    const Case cases[] = {
        {"bool", [](Animator& a) { a.SetBool("flag", true); }, "Flag"},
        {"int equals", [](Animator& a) { a.SetInteger("level", 2); }, "Level2"},
        {"int range", [](Animator& a) { a.SetInteger("level", 3); }, "NotZero"},
        {"int outside", [](Animator& a) { a.SetInteger("level", 7); }, "Idle"},
        {"float greater", [](Animator& a) { a.SetFloat("speed", 2); }, "Fast"},
        {"float less", [](Animator& a) { a.SetFloat("speed", -3); }, "Low"},
        {"trigger", [](Animator& a) { a.SetTrigger("go"); }, "Go"},
        {"nothing", [](Animator&) {}, "Idle"},
    };
    for (const Case& c : cases) {
        // Setting the same controller again has to bring back the start state and default
        // parameters. A flag still true from the first case would keep the animator out of Idle
        // and stop the test at the ASSERT.
        animator->SetController(ctl);
        h.Step(kDt);
        ASSERT_EQ(animator->currentState(), "Idle") << c.what;
        c.set(*animator);
        h.Step(kDt);
        EXPECT_EQ(animator->currentState(), c.expected) << c.what;
    }
}

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransition) {
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddParameter("hit", AnimatorParameterType::Trigger);
    ctl->AddState("Idle", Marker("idle", 0));
    ctl->AddState("Hit", Marker("hit", 1));
    // Allowing Hit to re-enter itself gives the consumption check its force: a trigger left set
    // would restart Hit on each frame, and the exit time would never be reached.
    ctl->AddAnyStateTransition("Hit").Trigger("hit").canTransitionToSelf = true;
    ctl->AddTransition("Hit", "Idle").AfterExitTime(1);
    animator->SetController(ctl);

    animator->SetTrigger("hit");
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Hit");
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 1);
    h.Steps(4, kDt);
    EXPECT_EQ(animator->currentState(), "Hit");  // the trigger did not fire again
    // Eleven steps since the trigger, the first showing time 0, put the clip at 10 * 0.0625 =
    // 0.625 s, past its length of 0.5.
    h.Steps(6, kDt);
    EXPECT_EQ(animator->currentState(), "Idle");  // back after the clip's end

    // Setting and resetting between two steps leaves nothing for the next evaluation to see.
    animator->SetTrigger("hit");
    animator->ResetTrigger("hit");
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, PlayJumpsAndSpeedScales) {
    AnimationClip ramp("ramp", 1);
    ramp.Track(AnimatedProperty::PositionX, AnimationCurve::Linear(0, 0, 1, 1));
    // The first clip in the list becomes the start state.
    auto ctl = AnimatorController::States({Marker("Idle", -1), Marker("Active", 5), ramp});
    ctl->AddState("Slow", ramp, 0.5f);
    animator->SetController(ctl);
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Idle");
    // Play switches the state at once, so currentState is right before any step. The pose follows
    // only with the next step.
    ASSERT_TRUE(animator->Play("Active"));
    EXPECT_EQ(animator->currentState(), "Active");
    h.Step(kDt);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 5);

    animator->Play("ramp");
    // Of the three steps, two advance the clip, each by 2 * 0.0625, which gives x = 0.25. The ramp
    // is 1 s long and rises from 0 to 1, so x, seconds and normalized time are the same number.
    animator->speed = 2;
    h.Steps(3, kDt);  // the first frame shows time 0
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 2 * 2 * kDt);
    animator->Play("Slow", 0.5f);  // state speed 0.5 × animator speed 2
    h.Steps(3, kDt);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 0.5f + 2 * kDt);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.5f + 2 * kDt);

    EXPECT_FALSE(animator->Play("Nope"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "Nope"));
}

TEST_F(AnimatorTest, ParameterMisuseWarnsOnceAndChangesNothing) {
    animator->SetController(AnimatorController::Window());
    // The window controller's "show" is a Bool, so an integer write is refused. The repeat adds no
    // warning and the unknown name adds one, which makes two in total.
    animator->SetInteger("show", 1);
    animator->SetInteger("show", 1);
    animator->SetBool("missing", true);
    EXPECT_FALSE(animator->GetBool("show"));
    EXPECT_EQ(h.log().Count(LogLevel::Warning), 2);
}

TEST_F(AnimatorTest, StateEventsCallHandlers) {
    events->Listen("EndedAnim");
    AnimationClip coin("coin", 0.5f);
    coin.Event(0.5f, "EndedAnim");
    animator->SetController(AnimatorController::States({coin}));
    // At half speed the 0.5 s clip needs 1 s to reach its event. The run of 0.9 s stops short of
    // it, and the next 0.2 s crosses it.
    animator->speed = 0.5f;
    h.Step(kDt);
    h.RunFor(0.9f, kDt);
    EXPECT_EQ((*events)["EndedAnim"], 0);
    h.RunFor(0.2f, kDt);
    EXPECT_EQ((*events)["EndedAnim"], 1);
    // The state has no way out and rests at the clip's end, where the event must not fire again.
    h.RunFor(1, kDt);
    EXPECT_EQ((*events)["EndedAnim"], 1);
}

// ---- the window controller ----------------------------------------------------

class WindowControllerTest : public AnimatorTest {
  protected:
    void SetUp() override {
        // The base SetUp must come first, since it creates the object and the events component
        // used below.
        AnimatorTest::SetUp();
        tint = obj->AddComponent<Tint>();
        events->Listen("anim_OnClosed");
        animator->SetController(AnimatorController::Window());
        h.Step(kDt);
    }
    // Both parameters are written before the next step, so the opening transition sees the variant
    // together with the flag.
    void Show(bool on, int variant = 0) {
        animator->SetInteger("anim", variant);
        animator->SetBool("show", on);
    }
    int closed() const { return (*events)["anim_OnClosed"]; }
    float scale() const { return obj->transform().localScale().x; }
    Tint* tint = nullptr;
};

TEST_F(WindowControllerTest, StartsHiddenWithoutClosingEvent) {
    EXPECT_EQ(animator->currentState(), "Hidden");
    EXPECT_FLOAT_EQ(tint->color.a, 0);
    EXPECT_FLOAT_EQ(scale(), 0);
    h.RunFor(1, kDt);
    EXPECT_EQ(closed(), 0);
}

TEST_F(WindowControllerTest, OpenRestsOpenAndCloseFiresOnceAtItsEnd) {
    Show(true);
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Open0");
    // The entering frame shows the opening clip at time 0, where the scale starts at 0.8 and not
    // at the hidden 0.
    EXPECT_FLOAT_EQ(scale(), 0.8f);
    h.RunFor(1, kDt);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FLOAT_EQ(tint->color.a, 1);
    EXPECT_EQ(closed(), 0);  // never for opening

    Show(false);
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Close");
    float closeLength = WindowClips::Close().length();
    // The step above showed Close at time 0, so this run stops two steps before the clip's end and
    // the next one reaches it.
    h.RunFor(closeLength - 2 * kDt, kDt);
    EXPECT_EQ(closed(), 0);
    h.RunFor(2 * kDt, kDt);
    EXPECT_EQ(closed(), 1);  // on the last frame
    EXPECT_FLOAT_EQ(tint->color.a, 0);
    h.RunFor(2, kDt);
    EXPECT_EQ(closed(), 1);

    // Reopening and closing again gives one more.
    Show(true);
    h.RunFor(0.5f, kDt);
    Show(false);
    h.RunFor(0.5f, kDt);
    EXPECT_EQ(closed(), 2);
}

TEST_F(WindowControllerTest, QuickTogglesCloseExactlyOnce) {
    // Flipped within one frame: nothing happens at all.
    Show(true);
    // Transitions are evaluated on a step, so only the final value of "show" counts.
    Show(false);
    h.RunFor(1, kDt);
    EXPECT_EQ(closed(), 0);
    EXPECT_EQ(animator->currentState(), "Hidden");

    // Flipped every frame: a close cut short by an opening fires nothing.
    for (int i = 0; i < 6; ++i) {
        // Even rounds open and odd ones close, so the loop ends on a close. The two closes before
        // it were cut short, and only the last runs to its end in the second that follows.
        Show(i % 2 == 0);
        h.Step(kDt);
    }
    EXPECT_EQ(closed(), 0);
    h.RunFor(1, kDt);
    EXPECT_EQ(closed(), 1);
}

TEST_F(WindowControllerTest, AnimPicksTheOpeningVariant) {
    Show(true, 1);
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Open1");
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, -400);
    h.RunFor(1, kDt);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 0);
    Show(false);
    h.RunFor(1, kDt);
    Show(true, 9);  // no such variant: the first one
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Open0");
}

TEST_F(WindowControllerTest, CustomClosingClipGetsTheEndEvent) {
    AnimationClip open("open", 0.1f);
    AnimationClip close("close", 0.3f);
    close.Track(AnimatedProperty::ScaleX, AnimationCurve::Linear(0, 1, 0.3f, 0.5f));
    // The closing clip passed in has no event of its own. The controller has to add anim_OnClosed
    // at the end of whatever clip it is given.
    animator->SetController(AnimatorController::Window({open}, close));
    Show(true);
    h.RunFor(0.5f, kDt);
    Show(false);
    // Four steps, the first at time 0, leave the clip at 0.1875 s. The next 0.1 s carries it past
    // 0.3, where the scale holds the curve's last value.
    h.RunFor(0.25f, kDt);
    EXPECT_EQ(closed(), 0);
    h.RunFor(0.1f, kDt);
    EXPECT_EQ(closed(), 1);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

TEST_F(AnimatorTest, SwitchRestsAtItsSideAndSlidesOnChange) {
    // Neither the knob nor the tint is handed to the controller: both are reached from the
    // animator's own object, the knob as its child.
    SceneObject* knob = h.world().Create("Knob", &obj->transform());
    Tint* bg = obj->AddComponent<Tint>();
    SwitchLook look;
    animator->SetController(AnimatorController::Switch(look));
    // Set before the first step, so the animator starts directly in the resting pose for "on".
    animator->SetBool("on", true);
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "On");
    EXPECT_FLOAT_EQ(knob->transform().localPosition().x, look.onX);  // no slide at start
    EXPECT_EQ(bg->color, look.onColor);

    animator->SetBool("on", false);
    h.Step(kDt);
    EXPECT_EQ(animator->currentState(), "Off");
    // Off begins its slide from the other side, so its first frame still shows the knob at onX.
    EXPECT_FLOAT_EQ(knob->transform().localPosition().x, look.onX);
    h.RunFor(0.5f, kDt);
    EXPECT_FLOAT_EQ(knob->transform().localPosition().x, look.offX);
    EXPECT_EQ(bg->color, look.offColor);
}
