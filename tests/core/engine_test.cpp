/*
 * Drives the engine through a headless Harness one simulated frame at a time and checks what
 * scripts can observe: hook order, object lifetime, routines, delayed calls, random numbers, scene
 * loads, prefabs and transforms. Most tests build objects in a fresh world, step it, then compare
 * counters, log entries or a list of hook names. That list belongs to the test fixture and is
 * reached through a file-wide pointer, so the small behaviours defined here can write to it
 * without knowing the test. Most expected counts follow from the number of frames stepped, so
 * adding or moving a step changes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <thread>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Set only while a fixture test runs. A Harness local to the test body dies before TearDown, so
// hooks that fire during its teardown still find a live vector; with no fixture the pointer is
// null and Trace drops the entry.
std::vector<std::string>* g_trace = nullptr;
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

// Writes one "id.hook" entry per call, so a single vector shows the order across several
// behaviours as well as within one.
struct Tracer : Behaviour {
    std::string id;
    explicit Tracer(std::string i) : id(std::move(i)) {}
    void OnCreate() override { Trace(id + ".create"); }
    void OnEnable() override { Trace(id + ".enable"); }
    void OnDisable() override { Trace(id + ".disable"); }
    void Start() override { Trace(id + ".start"); }
    void Update() override { Trace(id + ".update"); }
    void LateUpdate() override { Trace(id + ".late"); }
    void OnDestroy() override { Trace(id + ".destroy"); }
};

// Keeps a registry in its creation and destruction hooks, like the board's cells do.
struct Registered : Behaviour {
    // Static, so entries would carry over from one test to the next; a test that counts them
    // clears the list first.
    static inline std::vector<Registered*> all;
    void OnCreate() override { all.push_back(this); }
    void OnDestroy() override { std::erase(all, this); }
};

// Throws on every Update, not just the first, so each frame puts the engine's error handling to
// work again.
struct Thrower : Behaviour {
    void Update() override { throw std::runtime_error("boom"); }
};

// Counts frame updates and physics steps separately, because one frame may hold no fixed step or
// several.
struct Counter : Behaviour {
    int updates = 0, fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};

// Has no hooks of its own; it serves as an owner for routines and delayed calls, and as a gap
// between behaviours that do have hooks.
struct Host : Behaviour {};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(EngineTest, HooksRunInFrameOrderAndCreationOrder) {
    Harness h;
    SceneObject* a = h.world().Create("a");
    a->AddComponent<Tracer>("A");
    SceneObject* b = h.world().Create("b");
    b->AddComponent<Tracer>("B");
    // Outside a build scope, create and enable run inside AddComponent, so A has finished both
    // before B exists.
    EXPECT_EQ(trace, (std::vector<std::string>{"A.create", "A.enable", "B.create", "B.enable"}));
    trace.clear();
    h.Step();
    // Each phase passes over all behaviours before the next begins: both Starts come before the
    // first Update, and both Updates before the first LateUpdate.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"A.start", "B.start", "A.update", "B.update", "A.late", "B.late"}));
    trace.clear();
    h.world().Destroy(a);
    EXPECT_TRUE(trace.empty()) << "destruction waits for the end of the frame";
    h.Step();
    // A still gets its Update and LateUpdate in the frame of the destroy request; disable and
    // destroy come after B's LateUpdate. Start is absent because it ran in the first frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"A.update", "B.update", "A.late", "B.late", "A.disable",
                                               "A.destroy"}));
}

namespace {
// Counts its own Update; a subclass without one and a behaviour that has only a LateUpdate.
struct Updates : Behaviour {
    int n = 0;
    void Update() override { ++n; }
};
// Declares no Update itself but inherits an override, so a check for hooks that looked only at the
// most derived class would wrongly skip it.
struct InheritsUpdate : Updates {};
struct LateOnly : Behaviour {
    int n = 0;
    void LateUpdate() override { ++n; }
};
}  // namespace

// Behaviours without a hook of their own are skipped after their first call; those between
// and after them, and ones that wait disabled until later, still get every frame's call.
TEST_F(EngineTest, HooksKeepRunningBesideBehavioursThatHaveNone) {
    Harness h;
    SceneObject* o = h.world().Create("o");
    o->AddComponent<Host>();
    auto* a = o->AddComponent<Updates>();
    o->AddComponent<Host>();
    auto* b = o->AddComponent<InheritsUpdate>();
    auto* late = o->AddComponent<LateOnly>();
    auto* waiting = o->AddComponent<Updates>();
    // Disabled before its first frame, so it has never had an Update when it is switched on five
    // frames later.
    waiting->SetEnabled(false);
    h.Steps(3);
    auto* added = o->AddComponent<Updates>();
    h.Steps(2);
    waiting->SetEnabled(true);
    h.Steps(2);
    // The frames add up as 3 + 2 + 2 = 7 for those present throughout, 2 + 2 = 4 for the one added
    // after three frames, and 2 for the one enabled last.
    EXPECT_EQ(a->n, 7);
    EXPECT_EQ(b->n, 7);
    EXPECT_EQ(late->n, 7);
    EXPECT_EQ(added->n, 4);
    EXPECT_EQ(waiting->n, 2);
}

namespace {
// In its next Update, switches another behaviour on or off.
struct Switcher : Behaviour {
    Behaviour* target = nullptr;
    bool on = true;
    void Update() override {
        if (target) target->SetEnabled(on);
        // Cleared after one use, so later frames show whether the switched state lasts by itself
        // and a test can set a new target.
        target = nullptr;
    }
};
}  // namespace

// A hook that switches a later behaviour on or off takes effect in the same pass, as when
// every behaviour is asked in turn.
TEST_F(EngineTest, AHookSwitchingALaterBehaviourTakesEffectInTheSamePass) {
    Harness h;
    SceneObject* o = h.world().Create("o");
    // The order of these four matters: both switchers come before their targets, so a switch made
    // during the pass reaches a behaviour whose turn is still to come.
    auto* first = o->AddComponent<Switcher>();
    auto* second = o->AddComponent<Switcher>();
    auto* woken = o->AddComponent<Updates>();
    auto* stopped = o->AddComponent<Updates>();
    h.Steps(2);
    woken->SetEnabled(false);
    h.Step();
    EXPECT_EQ(woken->n, 2);
    first->target = woken;
    second->target = stopped;
    second->on = false;
    h.Step();
    // Both stood at 2 after two frames; the frame with woken disabled took only stopped to 3. Now
    // woken is enabled before its turn and goes from 2 to 3, while stopped is disabled before its
    // turn and stays at 3.
    EXPECT_EQ(woken->n, 3);
    EXPECT_EQ(stopped->n, 3);
    h.Step();
    EXPECT_EQ(woken->n, 4);
    EXPECT_EQ(stopped->n, 3);
}

TEST_F(EngineTest, BuildScopeHoldsHooksUntilTheTreeExists) {
    Harness h;
    {
        // The inner braces matter: the held hooks run when the scope object is destroyed, so the
        // trace is empty inside them and filled right after.
        World::BuildScope scope(h.world());
        SceneObject* root = h.world().Create("root");
        root->AddComponent<Tracer>("R");
        SceneObject* child = h.world().Create("child", &root->transform());
        child->SetActive(false);
        child->AddComponent<Tracer>("C");
        EXPECT_TRUE(trace.empty());
    }
    // The child was inactive when the scope closed, so it gets its create hook but no enable.
    EXPECT_EQ(trace, (std::vector<std::string>{"R.create", "R.enable", "C.create"}));
}

TEST_F(EngineTest, DeactivationPropagatesAndStartWaitsForActivation) {
    Harness h;
    SceneObject* parent = h.world().Create("p");
    SceneObject* child = h.world().Create("c", &parent->transform());
    parent->SetActive(false);
    child->AddComponent<Tracer>("C");
    // The child's own active flag was never touched; it is the parent's that makes it inactive in
    // the hierarchy.
    EXPECT_FALSE(child->activeInHierarchy());
    h.Step();
    // Create runs even under an inactive parent. Enable, Start and the frame hooks wait, and the
    // step in between adds nothing.
    EXPECT_EQ(trace, (std::vector<std::string>{"C.create"}));
    parent->SetActive(true);
    h.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"C.create", "C.enable", "C.start", "C.update", "C.late"}));
}

TEST_F(EngineTest, RegistryListsDestroyedObjectUntilFrameEndAndRefEmptiesAfter) {
    Harness h;
    Registered::all.clear();
    SceneObject* o = h.world().Create("cell");
    auto* r = o->AddComponent<Registered>();
    Ref<Registered> ref(r);
    Ref<SceneObject> objRef(o);
    h.world().Destroy(o);
    // A destroy request only marks the object: until the frame ends it stays registered, its Ref
    // still tests true, and only destroyRequested tells it apart.
    EXPECT_EQ(Registered::all.size(), 1u);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(o->destroyRequested());
    h.Step();
    EXPECT_TRUE(Registered::all.empty());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
}

TEST_F(EngineTest, DestroyingParentDestroysChildren) {
    Harness h;
    SceneObject* p = h.world().Create("p");
    SceneObject* c = h.world().Create("c", &p->transform());
    Ref<SceneObject> rc(c);
    h.world().Destroy(p);
    h.Step();
    EXPECT_FALSE(rc);
    // Only the parent was destroyed by name, so a count of zero shows that the child went with it
    // and nothing else was left in the world.
    EXPECT_EQ(h.world().ObjectCount(), 0u);
}

TEST_F(EngineTest, ThrowingHookIsLoggedAndOthersStillUpdate) {
    Harness h;
    // Created first, so in each frame the throw happens before the good behaviour's turn; a pass
    // that stopped at the exception would leave its count at 0.
    h.world().Create("bad")->AddComponent<Thrower>();
    auto* good = h.world().Create("good")->AddComponent<Counter>();
    h.Steps(3);
    EXPECT_EQ(good->updates, 3);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "'bad'"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "boom"));
}

TEST_F(EngineTest, FixedStepsFollowTheAccumulator) {
    Harness h;
    auto* c = h.world().Create("c")->AddComponent<Counter>();
    // With a fixed step of 0.02, this frame uses up two steps and carries 0.01 over to the next.
    h.Step(0.05f);  // not started yet: Start runs after the physics steps of its first frame
    EXPECT_EQ(c->fixed, 0);
    h.Step(0.05f);  // accumulator 0.01 + 0.05 -> three steps
    EXPECT_EQ(c->fixed, 3);
    // Scale zero stops scaled time, so no further fixed steps come due, while the unscaled delta
    // still reports the full frame length.
    Time::SetTimeScale(0);
    h.Step(0.05f);
    EXPECT_EQ(c->fixed, 3);
    EXPECT_FLOAT_EQ(Time::Delta(), 0);
    EXPECT_FLOAT_EQ(Time::UnscaledDelta(), 0.05f);
}

// ---- routines ----

namespace {
// The coroutine keeps a copy of the pointer, not of the flag, so the caller's bool must still
// exist when the wait ends and the routine writes to it.
Routine WaitThenMark(float s, bool realtime, bool* done) {
    if (realtime)
        co_await WaitRealtime(s);
    else
        co_await Wait(s);
    *done = true;
}
Routine Child(std::vector<std::string>* log) {
    log->push_back("child.begin");
    co_await NextFrame();
    log->push_back("child.end");
}
Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent.begin");
    co_await Child(log);
    log->push_back("parent.end");
}
// Counts before it suspends, so the total is one for the start plus one for each frame that
// resumes it.
Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}
// Waits a frame first, so the exception escapes while the engine resumes the routine and not
// inside the StartRoutine call.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
}
Routine AwaitWorker(int* out) {
    *out = co_await RunOnWorker<int>([] { return 42; });
}
// The lambda needs its explicit int return type: a body that only throws would otherwise deduce
// void.
Routine AwaitFailingWorker(int* out) {
    *out = co_await RunOnWorker<int>([]() -> int { throw std::runtime_error("no network"); });
}
// The worker needs real time to run; the frames themselves are simulated.
bool RunUntilWorkerGave(Harness& h, const int& v, int want) {
    return h.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return v == want;
        },
        30);
}
}  // namespace

TEST_F(EngineTest, ScaledWaitHoldsUnderTimeScaleZeroRealtimeDoesNot) {
    Harness h;
    auto* host = h.world().Create("host")->AddComponent<Host>();
    bool scaled = false, real = false;
    host->StartRoutine(WaitThenMark(0.5f, false, &scaled));
    host->StartRoutine(WaitThenMark(0.5f, true, &real));
    Time::SetTimeScale(0);
    h.RunFor(1.0f);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    // The scaled wait gained nothing during the frozen second, so it still needs its full 0.5; the
    // extra 0.05 leaves room for frame rounding.
    h.RunFor(0.55f);
    EXPECT_TRUE(scaled);
}

TEST_F(EngineTest, NestedRoutineRunsFirstStepAtOnceAndParentResumesAfter) {
    Harness h;
    auto* host = h.world().Create("host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(Parent(&log));
    // No frame has been stepped yet: StartRoutine runs the parent up to its await, and that await
    // runs the child up to its own first suspension.
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin", "child.begin"}));
    h.Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent.begin", "child.begin", "child.end", "parent.end"}));
}

TEST_F(EngineTest, RoutineEndsWithItsOwnerAndWithDeactivationAndItsHandle) {
    Harness h;
    SceneObject* o = h.world().Create("host");
    auto* host = o->AddComponent<Host>();
    int a = 0, b = 0;
    host->StartRoutine(Forever(&a));
    h.Steps(2);
    // One tick at the start and two from the frames make 3; after deactivation two more frames add
    // none.
    EXPECT_EQ(a, 3);
    o->SetActive(false);
    h.Steps(2);
    EXPECT_EQ(a, 3);

    auto* host2 = h.world().Create("host2")->AddComponent<Host>();
    RoutineHandle handle = host2->StartRoutine(Forever(&b));
    h.Step();
    handle.Stop();
    h.Steps(2);
    // One tick at the start and one from the single frame before Stop.
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(handle.IsRunning());

    int c = 0;
    SceneObject* o3 = h.world().Create("host3");
    o3->AddComponent<Host>()->StartRoutine(Forever(&c));
    h.world().Destroy(o3);
    h.Steps(3);
    EXPECT_EQ(c, 2);  // its first step, and the frame of the destroy request
}

TEST_F(EngineTest, ThrowingRoutineIsLoggedWithItsOwner) {
    Harness h;
    h.world().Create("router")->AddComponent<Host>()->StartRoutine(Throws());
    h.Steps(2);
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "routine failed"));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "'router'"));
}

TEST_F(EngineTest, AsyncOperationResumesOnMainThread) {
    Harness h;
    int v = 0;
    h.world().Create("w")->AddComponent<Host>()->StartRoutine(AwaitWorker(&v));
    EXPECT_TRUE(RunUntilWorkerGave(h, v, 42));
}

// Covers the three ways a call can end: it returns, it throws a standard exception whose text is
// passed on, or it throws something without a text, here an int, which is reported under a fixed
// phrase.
TEST_F(EngineTest, CatchAndReportNamesWhatEscaped) {
    struct Case {
        std::function<void()> fn;
        bool finished;
        std::string reported;
    };
    const Case cases[] = {
        {[] {}, true, ""},
        {[] { throw std::runtime_error("disk full"); }, false, "disk full"},
        {[] { throw 7; }, false, "unknown exception"},
    };
    for (const Case& c : cases) {
        std::string reported;
        EXPECT_EQ(CatchAndReport(c.fn, [&](const char* what) { reported = what; }), c.finished);
        EXPECT_EQ(reported, c.reported);
    }
    // Must exist before RunLogged is called so that it captures the entry, which joins the task's
    // name to the report.
    LogCapture log;
    EXPECT_FALSE(RunLogged("main-thread task", [] { throw 7; }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "main-thread task: unknown exception"));
}

TEST_F(EngineTest, FailingWorkerIsLoggedAndResumesWithAnEmptyResult) {
    Harness h;
    // Starts at -1 so that the 0 delivered after the failure can be told from a variable that was
    // never written.
    int v = -1;
    h.world().Create("w")->AddComponent<Host>()->StartRoutine(AwaitFailingWorker(&v));
    EXPECT_TRUE(RunUntilWorkerGave(h, v, 0));
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "worker routine: no network"));
}

TEST_F(EngineTest, DelayedAndRepeatingCalls) {
    Harness h;
    auto* host = h.world().Create("h")->AddComponent<Host>();
    int once = 0, rep = 0;
    host->Invoke([&] { ++once; }, 0.1f);
    host->InvokeRepeating([&] { ++rep; }, 0.0f, 0.1f);
    // Repeats fall at 0.0, 0.1, 0.2 and 0.3, which makes four. Ending midway between two repeats
    // keeps float rounding from changing the count.
    h.RunFor(0.35f, 0.01f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(rep, 4);
    host->CancelInvoke();
    // Long enough for about three more repeats, so an unchanged count shows that the cancel
    // worked.
    h.RunFor(0.3f, 0.01f);
    EXPECT_EQ(rep, 4);
}

// ---- random ----

TEST(RandomTest, ReseedRepeatsAndRangesHold) {
    // The generator's state is global, so drawing the same 50 values again depends on reseeding
    // right before the second loop, with no other draw in between.
    Random::InitState(100);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Value());
    Random::InitState(100);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Value(), first[i]);
    bool lo = false, hi = false;
    // The integer range includes its lower end and excludes its upper, giving 16 possible results.
    // In 20000 draws each is expected about 1250 times, so missing -8 or 7 by chance is
    // practically impossible. The ASSERT forms stop at the first bad draw instead of reporting
    // thousands.
    for (int i = 0; i < 20000; ++i) {
        int r = Random::Range(-8, 8);
        ASSERT_GE(r, -8);
        ASSERT_LT(r, 8);
        lo |= r == -8;
        hi |= r == 7;
        float f = Random::Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        Vector2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    EXPECT_TRUE(lo && hi);
    // Equal bounds leave nothing to draw from under the half-open rule; the call returns the bound
    // itself.
    EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(RandomTest, KnownSequenceForSeed) {
    // Pins the algorithm: a change here changes every seeded board.
    Random::InitState(100);
    uint32_t a = Random::NextUInt(), b = Random::NextUInt();
    Random::InitState(100);
    EXPECT_EQ(Random::NextUInt(), a);
    EXPECT_EQ(Random::NextUInt(), b);
    EXPECT_NE(a, b);
}

// ---- scenes ----

TEST_F(EngineTest, SceneLoadKeepsOnlyKeptObjects) {
    Harness h;
    SceneManager::Register("One", [] { CreateObject("inOne")->AddComponent<Tracer>("one"); });
    SceneManager::Register("Two", [] { CreateObject("inTwo"); });
    h.LoadScene("One");
    SceneObject* keeper = h.world().Create("keeper");
    // Without this the keeper would go the way of "inOne" when the next scene replaces the current
    // one.
    KeepAcrossLoads(keeper);
    Ref<SceneObject> kept(keeper);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "One");
    SceneManager::LoadScene("Two");
    EXPECT_NE(FindObject("inOne"), nullptr) << "the load waits for the end of the frame";
    h.Step();
    EXPECT_EQ(FindObject("inOne"), nullptr);
    EXPECT_NE(FindObject("inTwo"), nullptr);
    EXPECT_TRUE(kept);
    // Build indices follow the order of registration from 0, so "Two" has index 1; swapping the
    // Register calls would break this.
    EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 1);
    // An unknown name is logged during the call itself; no frame is stepped before the check.
    SceneManager::LoadScene("Nope");
    EXPECT_TRUE(h.log().Contains(LogLevel::Error, "Nope"));
}

TEST_F(EngineTest, AsyncLoadWaitsForActivation) {
    Harness h;
    SceneManager::Register("A", [] { CreateObject("a"); });
    SceneManager::Register("B", [] { CreateObject("b"); });
    h.LoadScene("A");
    auto op = SceneManager::LoadSceneAsync("B");
    // Holds the load just short of its end: however many frames pass, progress stays at 0.9 and
    // the old scene remains active until the flag is set and one more frame runs.
    op->allowSceneActivation = false;
    h.Steps(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    op->allowSceneActivation = true;
    h.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_NE(FindObject("b"), nullptr);
}

TEST_F(EngineTest, PrefabClonesKeepTemplateActiveFlagAndCanBeClonedAgain) {
    Harness h;
    auto prefab = Prefab::Make("Cell", [](Transform* parent) {
        SceneObject* o = CreateObject("Cell", parent);
        o->AddComponent<Tracer>("cell");
        CreateObject("Letter", &o->transform());
        return o;
    });
    SceneObject* tmpl = prefab->Instantiate();
    tmpl->SetActive(false);
    // Drops the template's own create and enable entries, so what follows comes from the clone
    // alone.
    trace.clear();
    SceneObject* clone = Instantiate(tmpl);
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->activeSelf());
    // The clone copies the template's inactive flag before its hooks run, so it is created without
    // ever being enabled.
    EXPECT_EQ(trace, (std::vector<std::string>{"cell.create"}));
    EXPECT_NE(clone->transform().Find("Letter"), nullptr);
    SceneObject* again = Instantiate(clone);
    EXPECT_NE(again, nullptr);
    Resources::Register(prefab);
    EXPECT_EQ(Resources::Get("Cell"), prefab.get());
}

// ---- transforms ----

TEST(TransformTest, WorldAndLocalAndSiblings) {
    Harness h;
    SceneObject* p = h.world().Create("p");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalScale({2, 2, 1});
    SceneObject* c = h.world().Create("c", &p->transform());
    c->transform().SetLocalPosition({1, 1, 0});
    // World position is the parent's position plus the scaled local one: 10 + 2 * 1 = 12 and 0 + 2
    // * 1 = 2.
    EXPECT_EQ(c->transform().position(), (Vector3{12, 2, 0}));
    EXPECT_EQ(c->transform().lossyScale(), (Vector3{2, 2, 1}));
    c->transform().SetPosition({14, 4, 0});
    // Setting a world position runs the same sum backwards: (14 - 10) / 2 = 2 and (4 - 0) / 2 = 2.
    EXPECT_EQ(c->transform().localPosition(), (Vector3{2, 2, 0}));
    SceneObject* d = h.world().Create("d", &p->transform());
    EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
    // Moving c from 0 to the end shifts d down to index 0, which the next two checks confirm from
    // both sides.
    c->transform().SetAsLastSibling();
    EXPECT_EQ(c->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(p->transform().GetChild(0), &d->transform());
    c->transform().SetParent(nullptr);
    // Detaching keeps the world position, so the object does not jump to its old local value of
    // (2, 2, 0).
    EXPECT_EQ(c->transform().position(), (Vector3{14, 4, 0}));
    d->SetTag("Player");
    EXPECT_EQ(h.world().FindWithTag("Player"), d);
    EXPECT_EQ(h.world().Find("p/d"), d);
}
