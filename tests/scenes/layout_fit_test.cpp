// The game scene and the home page fit every window shape a player may use: phones, a tablet,
// desktop windows and full screens. With wide boards and with tall ones on the table, the answer rows, the
// tiles, the current word, the buttons and the top panel are laid out inside the window and
// none covers another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/CurrentWordShower.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordMaker.h"
#include "engine/backend/headless/Harness.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/MainPage.h"
#include "menus/PlatformOverlay.h"
#include "online/MyKorvelManager.h"
#include "presentation/Access.h"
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
                engine::Vector3 p =
                    cam.WorldToScreenPoint({c.x + sx * s->size.x * k.x, c.y + sy * s->size.y * k.y, c.z});
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
    }
    return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
}

bool Under(const engine::SceneObject& o, const std::string& name) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->sceneObject().name() == name) return true;
    return false;
}

// The tallest column of the board, in cells.
int Tallest(const WordMaker& m) {
    int tallest = 0;
    for (const WordCell* c : m.currentCells)
        tallest = std::max(tallest, static_cast<int>(c->transform().position().y) + 1);
    return tallest;
}

// Everything laid out on the screen now: no box leaves the window, and the answer rows, the
// tiles, the current word and the controls (the ad banner among them when it shows) keep
// clear of each other.
void ExpectLaidOutClear(engine::Harness& harness, int w, int h, bool banner) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    std::vector<Box> rows, tiles, controls, word;
    Rect panel{};
    for (auto* p : harness.world().FindObjectsOfType<WordAnswerPack>())
        rows.push_back({"answer row " + p->sceneObject().name(), SpriteBounds(p->sceneObject(), *cam)});
    for (auto* t : WordCellAnimated::all)
        if (t->sceneObject().activeInHierarchy())
            tiles.push_back({"tile " + t->targetCode, SpriteBounds(t->sceneObject(), *cam)});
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
    // The current word, as long as the longest word of the stage.
    WordMaker* maker = WordMaker::p;
    ASSERT_TRUE(maker && maker->currentWordShower);
    std::string longest;
    for (const std::string& s : maker->words)
        if (s.size() > longest.size()) longest = s;
    maker->currentWordShower->SetText(longest);
    word.push_back({"current word", SpriteBounds(maker->currentWordShower->sceneObject(), *cam)});
    ASSERT_GT(word[0].r.width, 0);

    std::vector<Box> all = rows;
    for (const auto* kind : {&tiles, &controls, &word}) all.insert(all.end(), kind->begin(), kind->end());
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
    clear(word, rows);
    clear(word, tiles);
    clear(word, controls);
    maker->currentWordShower->SetText("");
}

// Every label of the heads-up display that fits its rectangle at the laid-out size still fits
// it at the player's text size, and the larger size shows somewhere (the labels are not all
// left as they were).
void ExpectLabelsInside(engine::Harness& harness) {
    const float scale = engine::ui::Text::scale();
    int grown = 0;
    for (auto* t : harness.world().FindObjectsOfType<engine::ui::Text>()) {
        if (!t->sceneObject().activeInHierarchy() || t->text().empty() ||
            !Under(t->sceneObject(), "HudCanvas"))
            continue;
        const engine::Vector2 size = engine::ui::RequireRect(t->sceneObject()).size();
        auto inside = [&](const engine::ui::TextLayout& l) {
            for (const auto& line : l.lines)
                if (line.box.x < -1 || line.box.y < -1 || line.box.x + line.box.width > size.x + 1 ||
                    line.box.y + line.box.height > size.y + 1)
                    return false;
            return true;
        };
        const engine::ui::TextLayout scaled = t->Layout();
        engine::ui::Text::SetScale(1);
        const engine::ui::TextLayout plain = t->Layout();
        engine::ui::Text::SetScale(scale);
        if (inside(plain)) {
            EXPECT_TRUE(inside(scaled)) << "label " << t->sceneObject().name() << " spills out";
        }
        if (scaled.fontSize > plain.fontSize) ++grown;
    }
    EXPECT_GT(grown, 3) << "the larger text shows";
}

// Every window shape, with the ad banner at the top (the game scene shows it) or without,
// with the labels at a text size in per cent.
void CheckEveryWindowShape(bool banner, int textScale = 100) {
    const std::pair<int, int> sizes[] = {{540, 960},  {1080, 1920}, {1080, 2340}, {768, 1024},
                                         {1280, 720}, {1920, 1080}, {800, 600}};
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
        RegisterScenes();
        ORVEXAPI::SetBool("TutorialEnded", true);
        ORVEXAPI::SetInt(Access::kTextScaleKey, textScale);
        StartOptions start;
        start.chapter = 3;
        start.level = 4;  // a chapter 4 level: wide boards
        ASSERT_TRUE(StartGame(start));
        harness.Step();
        ASSERT_FALSE(net->banners.empty());
        if (!banner) net->banners.back()->Hide();
        harness.RunFor(6);  // the tiles have landed and the camera has settled
        ExpectLaidOutClear(harness, w, h, banner);
        if (textScale != 100) ExpectLabelsInside(harness);

        // Two vertical words stacked in one column: the board laid out again until a column
        // stands taller than the smallest framing shows.
        WordMaker* maker = WordMaker::p;
        ASSERT_TRUE(maker);
        for (int seed = 1; seed < 200 && Tallest(*maker) < 10; ++seed) {
            engine::Random::InitState(seed);
            maker->ReArangeRemainWordsFree();
        }
        ASSERT_GE(Tallest(*maker), 10);
        harness.RunFor(3);
        ExpectLaidOutClear(harness, w, h, banner);

        // Answer lines as full as they get: two rows of five letters, then three of four.
        maker->words = {"بنفشه", "شقایق", "مریم", "سنبل", "میخک"};
        maker->MakeAnswersPack();
        harness.RunFor(1);
        ExpectLaidOutClear(harness, w, h, banner);
    }
}

}  // namespace

TEST(GameLayout, EveryWindowShapeShowsEveryControlAndTileUncovered) {
    CheckEveryWindowShape(false);
}

// The largest text size: the labels grow where they have room and the rest stays clear.
TEST(GameLayout, WithTextAt150PercentEveryWindowShapeStillShowsEverythingUncovered) {
    CheckEveryWindowShape(false, 150);
}

// The banner's room is kept free: the level is laid out below it.
TEST(GameLayout, WithTheAdBannerEveryWindowShapeStillShowsEverythingUncovered) {
    CheckEveryWindowShape(true);
}

namespace {

// The home page at every window shape: every button (the play and quit buttons among them) is
// inside the window and clear of the others, and the ground runs under the scenery from edge
// to edge and down to the bottom.
TEST(HomeLayout, EveryWindowShapeShowsEveryButtonClearAndAGroundFromEdgeToEdge) {
    const std::pair<int, int> sizes[] = {{540, 960},  {1080, 1920}, {1080, 2340}, {768, 1024},
                                         {1280, 720}, {1920, 1080}, {800, 600},   {3440, 1440}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Harness::Options o;
        o.width = w;
        o.height = h;
        engine::Harness harness(o);
        RegisterScenes();
        ORVEXAPI::SetBool("TutorialEnded", true);
        harness.LoadScene("Menu");
        harness.RunFor(1);

        std::vector<Box> buttons;
        for (auto* b : harness.world().FindObjectsOfType<engine::ui::Button>()) {
            const engine::SceneObject& so = b->sceneObject();
            if (!Under(so, "MainPage") || !so.activeInHierarchy()) continue;
            buttons.push_back({so.name(), engine::ui::RequireRect(b->sceneObject()).GetWorldRect()});
        }
        std::vector<std::string> names;
        for (const Box& b : buttons) names.push_back(b.what);
        for (const char* want :
             {"PlayButton", "MapButton", "ChaptersButton", "QuitButton", "LeaderboardButton", "ShopButton",
              "VideoButton", "DailyPrizeButton", "InviteButton"})
            EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
        for (const Box& b : buttons)
            EXPECT_TRUE(b.r.x >= -1 && b.r.y >= -1 && b.r.x + b.r.width <= w + 1 &&
                        b.r.y + b.r.height <= h + 1)
                << b.what << " leaves the window";
        for (const Box& a : buttons)
            for (const Box& b : buttons)
                if (&a != &b) {
                    EXPECT_FALSE(Overlap(a.r, b.r)) << a.what << " covers " << b.what;
                }

        engine::SceneObject* ground = engine::FindObject("HomeProps/Ground");
        ASSERT_TRUE(ground);
        engine::Camera* cam = nullptr;
        for (auto* c : harness.world().FindObjectsOfType<engine::Camera>())
            if (c->sceneObject().name() == "MenuCamera") cam = c;
        ASSERT_TRUE(cam);
        const Rect g = SpriteBounds(*ground, *cam);
        EXPECT_LE(g.x, 0);
        EXPECT_GE(g.x + g.width, static_cast<float>(w));
        EXPECT_LE(g.y, 0) << "down to the bottom";
        EXPECT_GT(g.y + g.height, h * 0.08f) << "and a band of it in sight";
        EXPECT_LT(g.y + g.height, h * 0.5f);
    }
}

}  // namespace
