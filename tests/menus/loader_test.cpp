/*
 * Runs the loading screen and the fade overlay on a simulated clock and checks their timing, their
 * progress bar and their layout. LevelLoader::Load notes the target and switches to the loading
 * scene, which waits, loads the target in the background and then gives way to it. A switch takes
 * effect at the end of a frame, so the tests step before they look for the new scene or its
 * loader. The fade tests record the order and time of the callbacks, and the layout test starts a
 * new engine for each window size.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/backend/headless/Harness.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menus/FadeSystem.h"
#include "menus/LevelLoader.h"
#include "presentation/Farsi.h"
#include "progress/ShareResource.h"

using namespace harfriz;
using engine::SceneManager;

namespace {

class LoaderTest : public ::testing::Test {
  protected:
    engine::Harness h;
    void SetUp() override {
        // Scenes have to be registered before anything loads them by name. "Nowhere" is left out,
        // which the test of an unknown target depends on.
        SceneManager::Register("From", [] { engine::CreateObject("from"); });
        SceneManager::Register(LevelLoader::kSceneName, BuildLevelLoaderScene);
        SceneManager::Register("Target", [] { engine::CreateObject("target"); });
        h.LoadScene("From");
    }
    // Searches the world on every call, since the loader goes away with its scene; the result is
    // null once the target is active.
    static LevelLoader* Loader() { return engine::Engine::Get().world().FindObjectOfType<LevelLoader>(); }
};

}  // namespace

TEST_F(LoaderTest, ShowsATipAndStaysAtLeast2point3Seconds) {
    LevelLoader::Load("Target");
    EXPECT_EQ(LevelLoader::_levelName, "Target");
    h.Step();  // the switch at the end of the frame
    h.Step();  // the loading screen's start
    ASSERT_EQ(SceneManager::ActiveSceneName(), LevelLoader::kSceneName);
    LevelLoader* l = Loader();
    ASSERT_NE(l, nullptr);
    const auto& tips = ShareResource::instance()->LoadingTips;
    bool known = false;
    // Which tip is picked is not fixed, so a match with any entry of the list will do.
    for (const auto& t : tips) known = known || l->TipText->text() == Farsi::ToFarsi(t);
    EXPECT_TRUE(known) << "the tip is one of the loading tips, shaped";

    const float dt = 1.0f / 60;
    double shownAt = engine::Time::GameTime();
    bool endPlayed = false;
    // The limit of 5 s ends the loop if the target never arrives; the check of the scene name
    // after it then fails.
    while (SceneManager::ActiveSceneName() == LevelLoader::kSceneName &&
           engine::Time::GameTime() - shownAt < 5) {
        if (LevelLoader* cur = Loader()) {
            endPlayed = endPlayed || cur->_animator->GetBool("end");
            if (engine::Time::GameTime() - shownAt < 1.3) {
                EXPECT_FALSE(cur->_animator->GetBool("end")) << "the exit waits for 1 s + 0.3 s";
            }
        }
        h.Step(dt);
    }
    double shown = engine::Time::GameTime() - shownAt;
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Target");
    EXPECT_TRUE(endPlayed);
    EXPECT_GE(shown, 2.3 - 1e-6);
    // The lower bound allows for rounding in the summed frame times. The upper one grants four
    // frames for the switch, 4 / 60 = 0.067 s, so the screen must be gone by about 2.37 s.
    EXPECT_LE(shown, 2.3 + 4 * dt);
}

TEST_F(LoaderTest, TheBarShowsTwiceTheProgress) {
    LevelLoader::Load("Target");
    h.Steps(2);
    LevelLoader* l = Loader();
    EXPECT_EQ(l->loadingSlider->value(), 0);
    // The operation does not exist until the loader has begun loading, so the bar stands at 0
    // until then and asyncOpt must not be read earlier.
    h.RunUntil([&] { return l->asyncOpt != nullptr; }, 2);
    // The load advances at the end of each frame; the bar shows it in the next.
    h.Step();
    // Read before the next step, because the bar trails the load by one frame. A progress of 0.3
    // read here is a bar of 0.6 after the step.
    float p = l->asyncOpt->progress();
    EXPECT_GT(p, 0);
    h.Step();
    EXPECT_FLOAT_EQ(l->loadingSlider->value(), std::min(1.0f, 2 * p));
    h.RunUntil([&] { return l->asyncOpt->progress() >= 0.5f; }, 2);
    h.Step();
    EXPECT_FLOAT_EQ(l->loadingSlider->value(), 1) << "full from a progress of 0.5 on";
}

// With the time scale at 0, five seconds of frames must not move the loader on. Back at 1, 2.5 s
// are enough for its 2.3 s.
TEST_F(LoaderTest, WaitsInScaledTime) {
    LevelLoader::Load("Target");
    h.Step();
    engine::Time::SetTimeScale(0);
    h.RunFor(5);
    EXPECT_EQ(SceneManager::ActiveSceneName(), LevelLoader::kSceneName);
    engine::Time::SetTimeScale(1);
    h.RunFor(2.5f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Target");
}

TEST_F(LoaderTest, AnUnknownTargetIsRefusedAndThePlayerStays) {
    LevelLoader::Load("Nowhere");
    h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "From");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "no scene named 'Nowhere'"));
}

TEST(FadeTest, InThenOutLeavesTheOverlayClearAndDisabled) {
    engine::Harness h;
    FadeSystem* f = FadeSystem::Build();
    ASSERT_EQ(FadeSystem::instance.get(), f);
    std::vector<std::string> order;
    double started = engine::Time::GameTime();
    double inEnded = -1, outEnded = -1;
    // The callbacks hold references to the locals above, so both fades have to finish inside this
    // test.
    FadeSystem::FadeIn([&] {
        order.push_back("in");
        inEnded = engine::Time::GameTime() - started;
        EXPECT_TRUE(f->_renderer->enabled());
        EXPECT_LT(f->_renderer->color().a, 1) << "the last alpha drawn stays";
        // A full fade in 0.25 s is 0.08 for each frame of 0.02 s: twelve frames reach 0.96, and
        // the next one ends the fade without drawing 1.
        EXPECT_GT(f->_renderer->color().a, 0.9f);
        FadeSystem::FadeOut([&] {
            order.push_back("out");
            outEnded = engine::Time::GameTime() - started;
        });
    });
    EXPECT_TRUE(f->_renderer->enabled());
    EXPECT_EQ(f->_renderer->color().a, 0);
    h.RunUntil([&] { return !order.empty(); }, 1, 0.02f);
    // The fade-out was started inside the first callback and sets the alpha to 1 at once, which
    // hides the step left by the fade-in.
    EXPECT_EQ(f->_renderer->color().a, 1) << "the fade-out starts white";
    h.Steps(3, 0.02f);
    // Three frames of 0.02 s at 2 per second take away 0.12, which leaves 0.88.
    EXPECT_NEAR(f->_renderer->color().a, 1 - 0.02f * 2 * 3, 1e-4) << "fading out at 2 per second";
    h.RunFor(1, 0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"in", "out"}));
    EXPECT_NEAR(inEnded, 0.25, 0.021);
    // 0.25 s in and 0.5 s out. Each fade may end up to a frame late, so the tolerance is one frame
    // for the first and two for both.
    EXPECT_NEAR(outEnded, 0.75, 0.041);
    EXPECT_FALSE(f->_renderer->enabled());
    EXPECT_EQ(f->_renderer->color().a, 0);
}

// No FadeSystem is built here, so the callback has to run inside the call itself; a caller waiting
// for it to change scenes would otherwise be stuck.
TEST(FadeTest, WithoutAFadeTheContinuationRunsAtOnce) {
    engine::Harness h;
    bool ran = false;
    FadeSystem::FadeIn([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "no fade"));
}

// The loading screen at every window shape: its column (logo to progress bar) is on screen,
// and its backdrop keeps the art's proportions and covers the window.
TEST(LoaderLayout, TheColumnFitsAndTheBackdropCoversAtEveryWindowShape) {
    // Upright, wide and nearly square windows, and one narrower for its height than the art, so
    // that both width and height get to decide the backdrop's size.
    struct Case {
        int w, h;
    } cases[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {1280, 720}, {800, 600}, {1080, 2400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Harness h{engine::Harness::Options{.width = c.w, .height = c.h}};
        SceneManager::Register(LevelLoader::kSceneName, BuildLevelLoaderScene);
        SceneManager::Register("Target", [] {});
        h.LoadScene(LevelLoader::kSceneName);
        h.Step();
        const engine::Rect screen{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
        for (const char* name : {"Logo", "LoadingBar", "Tip"}) {
            engine::SceneObject* o = engine::FindObject(name);
            ASSERT_NE(o, nullptr) << name;
            engine::Rect r = o->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
            // One pixel of slack on each side absorbs rounding in the layout.
            EXPECT_GE(r.x, screen.x - 1) << name;
            EXPECT_GE(r.y, screen.y - 1) << name;
            EXPECT_LE(r.x + r.width, screen.width + 1) << name;
            EXPECT_LE(r.y + r.height, screen.height + 1) << name;
        }
        engine::Rect b =
            engine::FindObject("Backdrop")->GetComponent<engine::ui::RectTransform>()->GetScreenRect();
        // Keeping the proportions while covering means that the backdrop may stick out: for 1080
        // by 2400 the smallest fit is 1350 by 2400, for 1920 by 1080 it is 1920 by about 3413. So
        // the edges are checked for reaching the window's border, not for staying inside it.
        EXPECT_NEAR(b.width / b.height, 1080.0f / 1920.0f, 0.01f);
        EXPECT_LE(b.x, 1);
        EXPECT_LE(b.y, 1);
        EXPECT_GE(b.x + b.width, screen.width - 1);
        EXPECT_GE(b.y + b.height, screen.height - 1);
    }
}
