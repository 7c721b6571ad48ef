// The "Menu" scene in a real (offscreen) window, walked as a returning player would: the
// logo leads to the home page, the chapters button opens the list with the first chapter
// unfolded, the map button fades to the map, a mouse drag pans it, and Escape goes home.
// Screenshots go to a temporary folder (and HARFRIZ_SCREENSHOT_DIR when it is set).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "menus/MapPage.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace harfriz;
using harfriz_test::Png;

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.0f / 30.0f;

engine::ui::Button* ButtonNamed(const char* name) {
    engine::SceneObject* o = engine::FindObject(name);
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
}

// A player past the tutorial; runs that many seconds of frames.
auto ReturningPlayer(engine::Engine& e) {
    ORVEXAPI::SetBool("TutorialEnded", true);
    RegisterScenes();
    return [&e](float s) { e.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); };
}

}  // namespace

TEST(MenuSmoke, HomeListAndMapInAWindow) {
    harfriz_test::UseHeadlessDrivers();
    harfriz_test::TempDataFolder data;
    engine::Engine e(engine::MakeSdlBackend(harfriz_test::HiddenWindow(kWidth, kHeight)));
    auto seconds = ReturningPlayer(e);
    auto shot = [&](const char* name) {
        EXPECT_TRUE(harfriz_test::SaveShot(e, data.Path(), name)) << name;
        return Png(data.Path() / name);
    };

    ASSERT_TRUE(StartGame({}));
    seconds(2.8f);  // the logo, then the greeting under way
    ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Menu");
    Png home = shot("menu_home.png");
    ASSERT_TRUE(home.ok());

    ASSERT_NE(ButtonNamed("ChaptersButton"), nullptr);
    ButtonNamed("ChaptersButton")->Click();
    seconds(1.0f);
    shot("menu_chapters.png");
    ASSERT_NE(ButtonNamed("WindowCanvas/ChapterWindow/Panel/Close"), nullptr);
    ButtonNamed("WindowCanvas/ChapterWindow/Panel/Close")->Click();
    seconds(0.6f);

    ButtonNamed("MapButton")->Click();
    seconds(2.3f);  // the fade, then the map's 2 s before it pans
    ASSERT_NE(engine::FindObject("MapPage"), nullptr);
    const engine::Vector3 before = MapPage::targetPos;
    harfriz_test::PushMouse(SDL_MOUSEBUTTONDOWN, 270, 700, kHeight);
    for (int i = 1; i <= 6; ++i) {
        harfriz_test::PushMouse(SDL_MOUSEMOTION, 270, 700 - 25.0f * static_cast<float>(i), kHeight);
        e.RunFrames(1, kFrame);
    }
    harfriz_test::PushMouse(SDL_MOUSEBUTTONUP, 270, 550, kHeight);
    seconds(1.5f);
    EXPECT_GT(MapPage::targetPos->z, before.z)
        << "dragging down pulls the map down: the view heads up the road";
    Png map = shot("menu_map.png");
    ASSERT_TRUE(map.ok());

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    e.RunFrames(1, kFrame);
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    seconds(1.0f);
    EXPECT_EQ(engine::FindObject("MapPage"), nullptr) << "Escape left the map";
    EXPECT_NE(engine::FindObject("MainPage"), nullptr);
}

// The map at rest: its art together is more than the art cache's budget, which once made the
// interface art and the trees go and come back every second or two. Now nothing is ever made
// twice at one size, a settled map rasterises at most the few sizes a tree's first rustle
// holds at its fullest, and its frames redraw only the small part that moves.
TEST(MenuSmoke, TheMapAtRestRasterisesNothingAgainAndRedrawsLittle) {
    harfriz_test::UseHeadlessDrivers();
    harfriz_test::TempDataFolder data;
    engine::Engine e(engine::MakeSdlBackend(harfriz_test::HiddenWindow(kWidth, kHeight)));
    auto seconds = ReturningPlayer(e);
    ASSERT_TRUE(StartGame({}));
    seconds(2.8f);
    ASSERT_NE(ButtonNamed("MapButton"), nullptr);
    ButtonNamed("MapButton")->Click();
    seconds(6.0f);  // the fade and the pan
    ASSERT_NE(engine::FindObject("MapPage"), nullptr);
    const engine::ArtWork settled = engine::ArtWorkDone(e.backend());
    double most = 0, sum = 0;
    const int frames = static_cast<int>(8.0f / kFrame);
    for (int i = 0; i < frames; ++i) {
        e.RunFrames(1, kFrame);
        const double share = engine::LastRedrawnShare(e.backend());
        most = std::max(most, share);
        sum += share;
    }
    const engine::ArtWork after = engine::ArtWorkDone(e.backend());
    EXPECT_EQ(after.remade, 0) << "art was let go and made again";
    EXPECT_LE(after.rasterisations - settled.rasterisations, 4);
    EXPECT_EQ(after.fromStore, settled.fromStore);
    EXPECT_LT(most, 0.5) << "no frame at rest is drawn whole";
    EXPECT_LT(sum / frames, 0.25) << "on average a frame at rest redraws a small part";
}
