/*
 * Checks the world boxes that sprites and texts report, and the sorted lists a frame is drawn
 * from. Each test builds its objects in its own headless Harness, sets component fields directly
 * and reads the outcome through bounds(), BuildDrawList or BuildFrame. The box tests need no
 * camera. The list tests share a fixture that defines the sorting layers and a main camera before
 * the objects are made, and resets the layers afterwards because they are reached through static
 * calls, not through the harness.
 */
#include <gtest/gtest.h>

#include "engine/backend/headless/Harness.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis alone, leaving room for the rounding that
// rotations bring. A failure is reported from inside this helper, so loops that call it add a
// SCOPED_TRACE to tell their cases apart.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(SpriteRendererTest, BoundsAreTheDrawSizeTimesTheLossyScale) {
    Harness h;
    SceneObject* parent = h.world().Create("parent");
    parent->transform().SetLocalScale({2, 2, 1});
    SceneObject* o = h.world().Create("tile", &parent->transform());
    o->transform().SetPosition({1, 2, 0});
    // Under the parent's {2, 2, 1} the lossy scale becomes {2, 6, 1}; times the draw size {2, 1}
    // that gives a box of 4 by 6.
    o->transform().SetLocalScale({1, 3, 1});
    auto* s = o->AddComponent<SpriteRenderer>("art/tile.svg");
    s->size = {2, 1};
    Bounds b = s->bounds();
    ExpectNear(b.center, {1, 2, 0});
    ExpectNear(b.size, {4, 6, 0});

    // A quarter turn swaps the box's sides; a mirrored axis does not make it negative.
    o->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectNear(s->bounds().size, {6, 4, 0});
    o->transform().SetLocalEulerAngles({0, 0, 0});
    // The lossy x scale is now -2, so the plain product would be a width of -4; the box has to
    // report 4.
    o->transform().SetLocalScale({-1, 3, 1});
    ExpectNear(s->bounds().size, {4, 6, 0});
}

TEST(SpriteRendererTest, SlicedCornersKeepTheirSizeUntilTheyWouldOverlap) {
    Harness h;
    auto* s = h.world().Create("bg")->AddComponent<SpriteRenderer>();
    s->drawMode = SpriteDrawMode::Sliced;
    // Border widths are in pixels: at 100 pixels per unit they come to 0.2, 0.1, 0.2 and 0.3
    // units. x and z share the width, y and w the height. Each pair sums to 0.4, which fits in 3
    // by 1, so nothing shrinks yet.
    s->border = {20, 10, 20, 30};
    s->pixelsPerUnit = 100;
    s->size = {3, 1};
    Vector4 c = s->SlicedCornersWorld();
    EXPECT_FLOAT_EQ(c.x, 0.2f);
    EXPECT_FLOAT_EQ(c.z, 0.2f);
    EXPECT_FLOAT_EQ(c.y, 0.1f);
    EXPECT_FLOAT_EQ(c.w, 0.3f);
    // Each pair still wants 0.4 but has only 0.2, so both are halved. Shrinking keeps the
    // proportion within a pair: 0.1 and 0.3 become 0.05 and 0.15.
    s->size = {0.2f, 0.2f};  // width 0 is the current-word bubble of an empty word
    c = s->SlicedCornersWorld();
    EXPECT_FLOAT_EQ(c.x + c.z, 0.2f);
    EXPECT_FLOAT_EQ(c.y, 0.05f);
    EXPECT_FLOAT_EQ(c.w, 0.15f);
}

TEST(TextMeshTest, BoundsComeFromTheMetricsAndTheAnchor) {
    Harness h;
    SceneObject* o = h.world().Create("word");
    o->transform().SetPosition({1, 1, 0});
    o->transform().SetLocalScale({2, 2, 1});
    auto* t = o->AddComponent<TextMesh>();
    t->text = "سلام";  // four code points: 4 × 0.55 em wide, 1.2 em high
    t->characterSize = 0.5f;
    t->fontSize = 20;  // em = 0.5 × 20 / 10 = 1 world unit before the scale of 2
    EXPECT_NEAR(t->LocalSize().x, 2.2f, 1e-5f);
    EXPECT_NEAR(t->LocalSize().y, 1.2f, 1e-5f);

    struct Case {
        TextAnchor anchor;
        Vector3 center;
    };
    const float w = 4.4f, hgt = 2.4f;  // world size after the scale
    // The anchor is the point of the text box that sits on the object's position (1, 1), so the
    // centre moves the opposite way. UpperLeft puts it right and down: (1 + 2.2, 1 - 1.2) = (3.2,
    // -0.2).
    const Case cases[] = {
        {TextAnchor::UpperLeft, {1 + w / 2, 1 - hgt / 2, 0}},
        {TextAnchor::UpperCenter, {1, 1 - hgt / 2, 0}},
        {TextAnchor::UpperRight, {1 - w / 2, 1 - hgt / 2, 0}},
        {TextAnchor::MiddleLeft, {1 + w / 2, 1, 0}},
        {TextAnchor::MiddleCenter, {1, 1, 0}},
        {TextAnchor::MiddleRight, {1 - w / 2, 1, 0}},
        {TextAnchor::LowerLeft, {1 + w / 2, 1 + hgt / 2, 0}},
        {TextAnchor::LowerCenter, {1, 1 + hgt / 2, 0}},
        {TextAnchor::LowerRight, {1 - w / 2, 1 + hgt / 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        t->anchor = c.anchor;
        Bounds b = t->bounds();
        ExpectNear(b.center, c.center);
        ExpectNear(b.size, {w, hgt, 0});
    }

    // Lines: the widest sets the width; an unset font size falls back to the default.
    t->text = "ab\ncde";
    // The sizes expected below take an em of 1 at character size 1, so by the formula above the
    // default acts as a font size of 10. "cde" is the widest line: 2 × 3 × 0.55 = 3.3 wide, and
    // two lines make 2 × 2 × 1.2 = 4.8 high.
    t->fontSize = 0;
    t->characterSize = 1;
    t->anchor = TextAnchor::MiddleCenter;
    ExpectNear(t->bounds().size, {2 * 3 * 0.55f, 2 * 2 * 1.2f, 0});
    t->text = "";
    EXPECT_FLOAT_EQ(t->bounds().size.x, 0);
}

class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The position in this list is the drawing order, back to front; the orders given to
        // sprites count only within one layer.
        SortingLayers::Define({"Background", "Default", "Front"});
        SceneObject* c = h.world().Create("Main Camera");
        c->SetTag("MainCamera");
        c->transform().SetPosition({0, 0, -10});
        cam = c->AddComponent<Camera>();
    }
    void TearDown() override { SortingLayers::Reset(); }

    // The object stays at the origin, active and enabled, so a test changes only the one property
    // it is about through the returned renderer.
    SpriteRenderer* Sprite(const std::string& name, const std::string& layer, int order) {
        auto* s = h.world().Create(name)->AddComponent<SpriteRenderer>();
        s->sortingLayerName = layer;
        s->sortingOrder = order;
        return s;
    }
    // Names are read through each item's renderer pointer, so the objects must still exist when
    // this is called.
    static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> out;
        for (const DrawItem& it : items) out.push_back(it.renderer->name());
        return out;
    }

    Harness h;
    Camera* cam = nullptr;
};

TEST_F(DrawListTest, OrdersByLayerThenOrderThenCreationAndSkipsWhatIsNotShown) {
    // The lowest order of all, yet it is expected last: the layer outranks the order.
    Sprite("front", "Front", -5);
    Sprite("bg2", "Background", 1);
    Sprite("mid-b", "Default", 3);
    Sprite("bg1", "Background", 0);
    // Same layer and order as "mid-b", which was made earlier and so must come first; sorting by
    // name would turn the two round.
    Sprite("mid-a", "Default", 3);
    auto* text = h.world().Create("text")->AddComponent<TextMesh>();
    text->sortingOrder = 2;
    // These three are left out for different reasons: an inactive object, a disabled component and
    // a layer the camera's mask drops. With order 0 in Default, any of them wrongly kept would
    // push "text" off index 2.
    Sprite("hidden", "Default", 0)->sceneObject().SetActive(false);
    Sprite("off", "Default", 0)->SetEnabled(false);
    Sprite("ui-only", "Default", 0)->layer = 5;
    cam->cullingMask = ~(1u << 5);
    // Order 4 in the fallback layer places it after the two sprites of order 3 and still before
    // "front".
    Sprite("nowhere", "NoSuchLayer", 4);  // drawn in Default

    auto items = BuildDrawList(h.world());
    EXPECT_EQ(Names(items),
              (std::vector<std::string>{"bg1", "bg2", "text", "mid-b", "mid-a", "nowhere", "front"}));
    EXPECT_EQ(items[2].kind, DrawKind::Text);
    EXPECT_NE(items[2].text(), nullptr);
    EXPECT_EQ(items[2].sprite(), nullptr);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "NoSuchLayer"));
    // Emptying the log first makes the next check speak for the second build alone.
    h.log().Clear();
    BuildDrawList(h.world());
    EXPECT_FALSE(h.log().Contains("NoSuchLayer"));  // said once

    cam->SetEnabled(false);
    EXPECT_TRUE(BuildDrawList(h.world()).empty());
}

TEST_F(DrawListTest, ItemsCarryTheWorldTransformAndTint) {
    SceneObject* parent = h.world().Create("parent");
    parent->transform().SetPosition({1, 2, 0});
    parent->transform().SetLocalScale({2, 2, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 30});
    SpriteRenderer* s = Sprite("child", "Default", 0);
    // With false the child keeps its local values, so its zero local position lands on the parent
    // at (1, 2, 0).
    s->sceneObject().transform().SetParent(&parent->transform(), false);
    s->sceneObject().transform().SetLocalScale({1, -1, 1});
    s->SetColor({1, 0, 0, 0.5f});
    auto items = BuildDrawList(h.world());
    ASSERT_EQ(items.size(), 1u);
    ExpectNear(items[0].position, {1, 2, 0});
    EXPECT_NEAR(items[0].rotationZ, 30, 1e-3f);
    // Unlike bounds(), a draw item keeps the sign: 2 × -1 = -2, so the flip reaches the drawing.
    ExpectNear(items[0].scale, {2, -2, 1});
    EXPECT_EQ(items[0].color, (Color{1, 0, 0, 0.5f}));
}

TEST_F(DrawListTest, FramePassesFollowCameraDepthAndTakeTheirVideos) {
    SceneObject* u = h.world().Create("UI Camera");
    u->SetTag("UICamera");
    auto* ui = u->AddComponent<Camera>();
    ui->depth = 1;
    ui->clearFlags = CameraClearFlags::DepthOnly;
    // The two masks have no bit in common, so each sprite can turn up in one pass only: "overlay"
    // on layer 5 here, "world" under the main camera's bit 0.
    ui->cullingMask = 1u << 5;
    cam->depth = 0;
    cam->cullingMask = 1u;
    Sprite("world", "Default", 0);
    Sprite("overlay", "Default", 0)->layer = 5;
    auto* video = h.world().Create("video")->AddComponent<VideoPlayer>();
    video->clip = "video/backdrop.webm";

    auto passes = BuildFrame(h.world());
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera, cam);
    EXPECT_EQ(Names(passes[0].items), std::vector<std::string>{"world"});
    EXPECT_EQ(passes[0].videos, std::vector<const VideoPlayer*>{video});
    EXPECT_EQ(passes[1].camera, ui);
    EXPECT_EQ(passes[1].clearFlags, CameraClearFlags::DepthOnly);
    EXPECT_EQ(Names(passes[1].items), std::vector<std::string>{"overlay"});
    EXPECT_TRUE(passes[1].videos.empty());
}
