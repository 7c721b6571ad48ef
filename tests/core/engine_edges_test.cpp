// The engine's sharp edges: routines started in a frame step, conditions that throw,
// stopping a routine that awaits another, hooks that change the tree or the scene while the
// world is walking it, and asynchronous loads that are held back.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/backend/headless/Harness.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Does nothing itself; it gives the tests a component to start routines on.
struct Host : Behaviour {};

// Starts `make()` from its first Update and counts the frames until the routine resumes.
struct StartsInUpdate : Behaviour {
    // Must be set before the first frame, because Update calls it without checking.
    std::function<Routine(int*)> make;
    // Stays -1 until the routine has resumed, so a routine that never resumes cannot pass for one
    // that did.
    int resumedAfterFrames = -1;
    long startFrame = -1;
    void Update() override {
        if (startFrame >= 0) return;
        // Set before make runs, since the test's make reads startFrame to hand it to the routine.
        // It also keeps later Updates from starting a second routine.
        startFrame = Time::FrameCount();
        StartRoutine(make(&resumedAfterFrames));
    }
};

// The awaiter is taken by value so that it lives in the coroutine's own frame and outlasts the
// caller's temporary.
Routine AwaitThen(ConditionAwaiter a, long startFrame, int* out) {
    co_await std::move(a);
    *out = static_cast<int>(Time::FrameCount() - startFrame);
}

// Counts before it awaits, so the first tick comes with the start and one more with each resume.
// It never ends by itself; a test has to stop it or let its engine go.
Routine Child(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}
// Stays suspended in this await for good, as Child never returns. Any further tick therefore comes
// from Child.
Routine ParentOf(int* ticks) {
    co_await Child(ticks);
}

// An OnDestroy that creates a child under its own dying object, or moves a child away.
struct MessyDestroy : Behaviour {
    Transform* moveTo = nullptr;
    bool create = false;
    // Shared by all instances and tests: up in OnCreate, down in OnDestroy. It returns to 0 only
    // if both hooks ran for each object made, and a leftover would upset later checks.
    static inline int createdAlive = 0;
    struct Made : Behaviour {
        void OnCreate() override { ++createdAlive; }
        void OnDestroy() override { --createdAlive; }
    };
    void OnDestroy() override {
        if (create) CreateObject("made", &transform())->AddComponent<Made>();
        if (moveTo && transform().childCount() > 0) transform().GetChild(0)->SetParent(moveTo);
    }
};

// Asks for the scene by index: 1 is the second one registered, so the test has to register the
// target second.
struct SwitchesScene : Behaviour {
    void Update() override { SceneManager::Activate(1); }
};

}  // namespace

TEST(EngineEdges, AwaitsStartedFromUpdateResumeInALaterFrame) {
    struct Case {
        const char* name;
        std::function<ConditionAwaiter()> await;
    } cases[] = {
        {"NextFrame", [] { return NextFrame(); }},
        {"Wait(0)", [] { return Wait(0); }},
        {"WaitRealtime(0)", [] { return WaitRealtime(0); }},
        {"Until(true)", [] { return Until([] { return true; }); }},
    };
    for (const Case& c : cases) {
        Harness h;
        auto* b = h.world().Create("b")->AddComponent<StartsInUpdate>();
        // Called from Update, not here, so startFrame already holds the starting frame by then.
        // The references stay valid because the harness is stepped within this same pass of the
        // loop.
        b->make = [&c, b](int* out) { return AwaitThen(c.await(), b->startFrame, out); };
        h.Steps(3);
        // 1 means the next frame. A condition that already holds must not resume the routine in
        // the frame that started it, which would give 0.
        EXPECT_EQ(b->resumedAfterFrames, 1) << c.name;
    }
}

TEST(EngineEdges, AConditionThatThrowsIsLoggedAndTheFrameGoesOn) {
    Harness h;
    int after = 0;
    auto* host = h.world().Create("router")->AddComponent<Host>();
    // The counter comes in as a parameter because a lambda's captures stay in the lambda object
    // and are not copied into the coroutine's frame.
    auto throws = [](int* out) -> Routine {
        co_await Until([]() -> bool { throw std::runtime_error("bad predicate"); });
        ++*out;
    };
    host->StartRoutine(throws(&after));
    int ticks = 0;
    // Started after the throwing routine, so an exception that broke off the frame's pass over the
    // routines would show as missing ticks.
    host->StartRoutine(Child(&ticks));
    EXPECT_NO_THROW(h.Steps(3));
    EXPECT_EQ(after, 0);
    // One tick at the start and one for each of the three steps: 1 + 3 = 4.
    EXPECT_EQ(ticks, 4);  // the other routine of the frame still ran
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "bad predicate"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "'router'"));
}

TEST(EngineEdges, StoppingARoutineStopsTheOneItAwaits) {
    Harness h;
    int ticks = 0;
    RoutineHandle parent = h.world().Create("h")->AddComponent<Host>()->StartRoutine(ParentOf(&ticks));
    h.Steps(2);
    // Read just before the stop, so the check does not depend on how many ticks two steps give.
    const int before = ticks;
    parent.Stop();
    h.Steps(3);
    EXPECT_EQ(ticks, before);
}

TEST(EngineEdges, WhatOnDestroyCreatesDiesAndWhatItMovesOutIsNotLeftDangling) {
    Harness h;
    // Created under the dying object: destroyed with it, its own hooks run.
    SceneObject* a = h.world().Create("a");
    a->AddComponent<MessyDestroy>()->create = true;
    h.world().Destroy(a);
    h.Step();
    EXPECT_EQ(MessyDestroy::createdAlive, 0);
    EXPECT_EQ(FindObject("made"), nullptr);

    // A child moved out to a live object in OnDestroy: the move does not outlive the child.
    SceneObject* keep = h.world().Create("keep");
    SceneObject* b = h.world().Create("b");
    h.world().Create("child", &b->transform());
    b->AddComponent<MessyDestroy>()->moveTo = &keep->transform();
    h.world().Destroy(b);
    h.Step();
    // The child was already going down with its old parent when it was moved, so it must also
    // leave the new parent's list of children.
    EXPECT_EQ(keep->transform().childCount(), 0);
    keep->transform().SetPosition({1, 2, 3});  // under ASan a dangling child would show here
    h.Step();

    // Created at the root during a scene unload: gone with the scene.
    SceneManager::Register("One", [] {
        SceneObject* o = CreateObject("one");
        o->AddComponent<MessyDestroy>()->create = true;
    });
    // Builds nothing, so an object found after the switch could only be left over from the first
    // scene.
    SceneManager::Register("Two", [] {});
    h.LoadScene("One");
    h.LoadScene("Two");
    EXPECT_EQ(FindObject("made"), nullptr);
    EXPECT_EQ(MessyDestroy::createdAlive, 0);
}

TEST(EngineEdges, ASceneSwitchFromAHookWaitsForTheEndOfTheFrame) {
    Harness h;
    SceneManager::Register("A", [] {
        // Twenty objects on each side of the switcher: the request comes in the middle of the
        // walk, with objects still to visit. Tearing the scene down at once would pull them from
        // under the loop.
        for (int i = 0; i < 20; ++i) CreateObject("x" + std::to_string(i))->AddComponent<Host>();
        CreateObject("switcher")->AddComponent<SwitchesScene>();
        for (int i = 0; i < 20; ++i) CreateObject("y" + std::to_string(i))->AddComponent<Host>();
    });
    SceneManager::Register("B", [] { CreateObject("b"); });
    h.LoadScene("A");
    h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_NE(FindObject("b"), nullptr);
    EXPECT_EQ(FindObject("x0"), nullptr);
}

TEST(EngineEdges, HeldAsyncLoadsQueueAndASwitchDropsThem) {
    Harness h;
    SceneManager::Register("A", [] { CreateObject("a"); });
    SceneManager::Register("B", [] { CreateObject("b"); });
    SceneManager::Register("C", [] { CreateObject("c"); });
    h.LoadScene("A");
    auto first = SceneManager::LoadSceneAsync("B");
    first->allowSceneActivation = false;
    auto second = SceneManager::LoadSceneAsync("C");
    h.Steps(6);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A") << "the second load waits behind the held first";
    first->allowSceneActivation = true;
    h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    // Activating the first load only lets the second begin its turn; it does not finish in the
    // same frame.
    EXPECT_FALSE(second->isDone());

    // A held load, then a switch elsewhere: allowing it later builds nothing.
    auto stale = SceneManager::LoadSceneAsync("C");
    stale->allowSceneActivation = false;
    h.Steps(5);
    // A direct switch drops the loads still waiting. The test keeps its handle to the held one,
    // but setting the flag on it no longer has any effect.
    h.LoadScene("A");
    stale->allowSceneActivation = true;
    h.Steps(5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    EXPECT_EQ(FindObject("c"), nullptr);
}

TEST(EngineEdges, ARoutineAwaitsAnAsyncLoad) {
    Harness h;
    SceneManager::Register("A", [] {});
    SceneManager::Register("B", [] {});
    h.LoadScene("A");
    SceneObject* keeper = h.world().Create("keeper");
    // The load clears the old scene's objects, and a routine goes with its host. Without this the
    // keeper would be gone before the routine could set resumed.
    KeepAcrossLoads(keeper);
    bool resumed = false;
    auto load = [](bool* out) -> Routine {
        co_await SceneManager::LoadSceneAsync("B");
        *out = true;
    };
    keeper->AddComponent<Host>()->StartRoutine(load(&resumed));
    EXPECT_TRUE(h.RunUntil([&] { return resumed; }, 2));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

TEST(EngineEdges, EachEngineHasItsOwnClockAndInput) {
    {
        Harness first;
        Time::SetTimeScale(0);
        Time::SetFixedDelta(0.05f);
        first.backend().QueueEvent([](InputState& in) { in.PressKey(Key::A); });
        first.Steps(3);
        // Proves the key really was down in the first engine; otherwise the last check of this
        // test would mean nothing.
        ASSERT_TRUE(Input::GetKey(Key::A));
    }
    Harness second;
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDelta(), 0.02f);
    EXPECT_EQ(Time::FrameCount(), 0);
    // Input is applied during a step, so an event carried over from the first engine would show
    // only after one.
    second.Step();
    EXPECT_FALSE(Input::GetKey(Key::A));
}

TEST(EngineEdges, TheClockAndInputNeedARunningEngine) {
    // Both ways of failing are caught: a call that returns normally reaches ADD_FAILURE, and a
    // logic_error must name the call, as in "Time::Delta: no engine is running". No harness may be
    // alive in this test.
    auto expectNamed = [](const std::function<void()>& read, const std::string& name) {
        try {
            read();
            ADD_FAILURE() << name << " answered with no engine running";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(name + ": no engine is running"), std::string::npos)
                << e.what();
        }
    };
    expectNamed([] { Time::Delta(); }, "Time::Delta");
    expectNamed([] { Time::SetFixedDelta(0.01f); }, "Time::SetFixedDelta");
    expectNamed([] { Input::GetMouseButtonDown(0); }, "Input::GetMouseButtonDown");
    expectNamed([] { Input::mousePosition(); }, "Input::mousePosition");
}
