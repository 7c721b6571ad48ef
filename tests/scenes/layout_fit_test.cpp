// The game scene fits every window shape a player may use: phones, a tablet, desktop windows
// and full screens. With the largest boards on the table, the answer rows, the tiles, the
// buttons and the top panel are laid out inside the window and none covers another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/PlatformOverlay.h"
#include "online/MyKorvelManager.h"
#include "progress/GameClass.h"
#include "scenes/GameData.h"
#include "scenes/Scenes.h"
#include "store/ORVEXAPI.h"
#include "tests/online/FakeAdNetwork.h"

using namespace harfriz;
using engine::Rect;

namespace {

struct Box {
    std::string what;
    Rect r;
};

bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 1;  // edges that meet are fine
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
}

// The screen rectangle around every sprite under `o`.
Rect SpriteBounds(engine::SceneObject& o, engine::Camera& cam) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto* s : o.GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (!s->enabled() || s->sprite.empty()) continue;
        const auto& t = s->transform();
        engine::Vector3 c = t.position(), k = t.lossyScale();
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                engine::Vector3 p = cam.WorldToScreenPoint({c.x + sx * s->size.x * k.x, c.y + sy * s->size.y * k.y, c.z});
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
    }
    return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Under(const engine::SceneObject& o, const std::string& name) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->sceneObject().name() == name) return true;
    return false;
}

}  // namespace

// With the ad banner at the top (the game scene shows it) and without it.
TEST(GameLayout, EveryWindowShapeShowsEveryControlAndTileUncovered) {
    const std::pair<int, int> sizes[] = {{540, 960},  {1080, 1920}, {1080, 2340}, {768, 1024},
                                         {1280, 720}, {1920, 1080}, {800, 600}};
    for (bool banner : {true, false})
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (banner ? " with the banner" : ""));
        engine::Harness::Options o;
        o.width = w;
        o.height = h;
        engine::Harness harness(o);
        // An ad network whose banner is there at once, so that the frame the test reads is
        // laid out with it (or, hidden, without it).
        auto fake = std::make_unique<harfriz_test::FakeAdNetwork>();
        harfriz_test::FakeAdNetwork* net = fake.get();
        harness.engine().platform().ads = std::move(fake);
        MyKorvelManager::ResetForTests();
        RegisterScenes();
        ORVEXAPI::SetBool("TutorialEnded", true);
        StartOptions start;
        start.chapter = 3;
        start.level = 4;  // a chapter 4 level: the widest boards
        ASSERT_TRUE(StartGame(start));
        harness.Step();
        ASSERT_FALSE(net->banners.empty());
        if (!banner) net->banners.back()->Hide();
        harness.RunFor(6);  // the tiles have landed and the camera has settled
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);

        std::vector<Box> rows, tiles, controls;
        Rect panel{};
        for (auto* p : harness.world().FindObjectsOfType<WordAnswerPack>())
            rows.push_back({"answer row " + p->sceneObject().name(), SpriteBounds(p->sceneObject(), *cam)});
        for (auto* c : WordCell::allCells)
            if (c->sceneObject().activeInHierarchy()) tiles.push_back({"tile", SpriteBounds(c->sceneObject(), *cam)});
        for (auto* b : harness.world().FindObjectsOfType<engine::ui::Button>()) {
            const engine::SceneObject& so = b->sceneObject();
            if (!Under(so, "HudCanvas") || Under(so, "TopPanel")) continue;
            controls.push_back({"button " + so.name(), engine::ui::RequireRect(b->sceneObject()).GetWorldRect()});
        }
        for (auto* r : harness.world().FindObjectsOfType<engine::ui::RectTransform>())
            if (r->sceneObject().name() == "TopPanel") panel = r->GetWorldRect();
        ASSERT_FALSE(rows.empty());
        ASSERT_FALSE(tiles.empty());
        ASSERT_GE(controls.size(), 4u);
        ASSERT_GT(panel.width, 0);
        controls.push_back({"top panel", panel});
        auto* overlay = harness.world().FindObjectOfType<menus::PlatformOverlay>();
        ASSERT_TRUE(overlay && overlay->banner);
        engine::SceneObject* strip = overlay->banner.get();
        EXPECT_EQ(strip->activeInHierarchy(), banner);
        if (banner) {
            Rect r = engine::ui::RequireRect(*strip).GetWorldRect();
            EXPECT_NEAR(r.y + r.height, static_cast<float>(h), 1) << "the banner is at the top";
            EXPECT_GT(r.height, 20);
            controls.push_back({"banner", r});
        }

        std::vector<Box> all = rows;
        all.insert(all.end(), tiles.begin(), tiles.end());
        all.insert(all.end(), controls.begin(), controls.end());
        for (const auto& b : all) {
            EXPECT_TRUE(b.r.x >= -1 && b.r.y >= -1 && b.r.x + b.r.width <= w + 1 && b.r.y + b.r.height <= h + 1)
                << b.what << " leaves the window";
        }
        // Rows, tiles and controls each keep clear of the other kinds and of each other's kind
        // where they are separate things (controls; rows and tiles touch their own kind).
        auto clear = [](const std::vector<Box>& a, const std::vector<Box>& b) {
            for (const auto& x : a)
                for (const auto& y : b)
                    if (&x != &y) {
                        EXPECT_FALSE(Overlap(x.r, y.r)) << x.what << " covers " << y.what;
                    }
        };
        clear(rows, tiles);
        clear(rows, controls);
        clear(tiles, controls);
        clear(controls, controls);
        SetGameData(nullptr);
        GameClass::currentChapter = GameClass::currentLevel = 0;
        MyKorvelManager::ResetForTests();
    }
}
