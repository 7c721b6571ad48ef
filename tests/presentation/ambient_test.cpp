// The menu's self-running props.
#include "presentation/Ambient.h"

#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/backend/headless/Harness.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "presentation/Rope.h"

using namespace harfriz;

TEST(Ambient, PosToAlphaFollowsTheLocalHeight) {
    engine::Harness h;
    engine::SceneObject* o = engine::CreateObject("Puff");
    auto* s = o->AddComponent<engine::SpriteRenderer>();
    s->color = {0.2f, 0.4f, 0.6f, 0.5f};
    auto* p = o->AddComponent<PosToAlpha>();
    p->spriteRenderer = s;
    p->areaX = {0, 10};
    p->outData = {1, 0};
    struct {
        float y, alpha;
    } cases[] = {{-3, 1}, {0, 1}, {2.5f, 0.75f}, {10, 0}, {14, 0}};
    for (auto c : cases) {
        o->transform().SetLocalPosition({0, c.y, 0});
        h.Step();
        EXPECT_NEAR(s->color.a, c.alpha, 1e-5f) << "y " << c.y;
        EXPECT_FLOAT_EQ(s->color.g, 0.4f) << "colour kept";
    }
}

// The points come from adding 1/segment until the sum reaches 1. Four steps of 0.25 are exact, so
// 4 segments give 4 points. Ten steps of 0.1 round to slightly above 1, so they also stop at 10.
TEST(Ambient, ARopeHasOnePointPerSegmentStepBelowOne) {
    engine::Harness h;
    // 12 steps of 1/12 summed in single precision stay just below 1: one point more.
    struct {
        int segment;
        size_t points;
    } cases[] = {{10, 10}, {12, 13}, {4, 4}};
    for (auto c : cases) {
        engine::SceneObject* o = engine::CreateObject("Rope");
        auto* line = o->AddComponent<engine::LineRenderer>();
        auto* r = o->AddComponent<Rope>();
        r->segment = c.segment;
        r->height = 2;
        r->width = 0.1f;
        h.Step();
        EXPECT_EQ(r->vetrs.size(), c.points) << c.segment;
        EXPECT_EQ(line->positions.size(), c.points);
        EXPECT_LT(r->vetrs.back().y, 2) << "the last point is below the full height";
        EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
        // With a height of 2, this also pins the default uvScale.x at 1.
        EXPECT_FLOAT_EQ(line->textureScale.x, 2) << "uvScale.x times the height";
    }
}

// The ropes are made one after the other, and their cOpt must differ after the first frame, so
// that neighbours do not redo their waves on the same frames.
TEST(Ambient, ARopeWavesEveryThirdFrameAndNeighboursAlternate) {
    engine::Harness h;
    Rope* ropes[2];
    for (Rope*& r : ropes) {
        engine::SceneObject* o = engine::CreateObject("Rope");
        o->AddComponent<engine::LineRenderer>();
        r = o->AddComponent<Rope>();
        r->height = 1;
        r->anim_power = 0.5f;
        r->anim_speed = 3;
        r->anim_wave = 2;
    }
    h.Step();
    EXPECT_NE(ropes[0]->cOpt, ropes[1]->cOpt) << "phases alternate";
    // Three more frames contain a wave update whatever phase the rope started in.
    h.Steps(3);
    auto* line = ropes[0]->GetComponent<engine::LineRenderer>();
    EXPECT_NE(line->positions.back().x, 0) << "swinging sideways";
    // The vetrs hold the rope at rest and the line gets the swung copy, so equality here means
    // that the first point is not displaced.
    EXPECT_EQ(line->positions.front(), ropes[0]->vetrs.front()) << "the fixed end stays";
}

// Thirty steps of 1/30 s make one second, so the speeds can be read off directly: 2 units along x
// and 30 degrees about z. One frame is worth 0.067 units or 1 degree, more than the tolerances, so
// a lost or doubled frame fails. The leaf turns by its local x times intensity, 2 * 10 = 20
// degrees.
TEST(Ambient, MovingTurningAndConstrainedProps) {
    engine::Harness h;
    engine::SceneObject* cloud = engine::CreateObject("Cloud");
    cloud->AddComponent<AnimMove>()->speed = {2, 0, 0};
    engine::SceneObject* sun = engine::CreateObject("Sun");
    sun->AddComponent<AnimTools_Rotation>()->speed = {0, 0, 30};
    engine::SceneObject* face = engine::CreateObject("Face");
    auto* c = face->AddComponent<Constrain>();
    c->parentTransform = cloud;
    c->pos = true;
    engine::SceneObject* leaf = engine::CreateObject("Leaf");
    leaf->transform().SetLocalPosition({2, 0, 0});
    leaf->AddComponent<PosToRot>()->intensity = 10;
    h.Steps(30, 1.0f / 30);
    EXPECT_NEAR(cloud->transform().position().x, 2, 0.05f);
    EXPECT_NEAR(sun->transform().eulerAngles().z, 30, 0.5f);
    // The comparison is exact, so the constraint has to copy the position after the cloud has
    // moved in the same frame.
    EXPECT_EQ(face->transform().position(), cloud->transform().position());
    EXPECT_NEAR(leaf->transform().localEulerAngles().z, 20, 1e-3f);
}

// The shadow's own alpha is remembered in shadowAlpha and multiplied by the alpha of the animated
// colour: 0.5 * 0.5 = 0.25.
TEST(Ambient, TextColourDrivesTheShadowAlpha) {
    engine::Harness h;
    engine::SceneObject* o = engine::CreateObject("Title");
    auto* t = o->AddComponent<engine::TextMesh>();
    engine::SceneObject* s = engine::CreateObject("Shadow", &o->transform());
    auto* shadow = s->AddComponent<engine::TextMesh>();
    shadow->color = {0, 0, 0, 0.5f};
    auto* anim = o->AddComponent<TextColorAnim>();
    anim->color = {1, 0, 0, 0.5f};
    h.Step();
    EXPECT_EQ(t->color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(anim->shadowAlpha, 0.5f);
    EXPECT_FLOAT_EQ(shadow->color.a, 0.25f);
}

TEST(Ambient, PropsPlayTheirAnimationEveryTwoToSevenSeconds) {
    engine::Harness h;
    engine::SceneObject* o = engine::CreateObject("Bird");
    auto* a = o->AddComponent<engine::Animation>();
    // With automatic play off, the menu item is what starts the clip.
    a->playAutomatically = false;
    engine::AnimationClip flap("Flap");
    flap.Track(engine::AnimatedProperty::ScaleY, engine::AnimationCurve::Linear(0, 1, 0.5f, 2));
    a->AddClip(flap);
    a->SetDefaultClip("Flap");
    o->AddComponent<MenuAnimationItem>();
    h.RunFor(1.9f);
    EXPECT_FALSE(a->IsPlaying());
    // 1.9 s lies just under the shortest wait, and 5.2 s more reaches 7.1 s, just past the
    // longest. The clip lasts half a second, so a single look at the end could miss it.
    EXPECT_TRUE(h.RunUntil([&] { return a->IsPlaying(); }, 5.2f));
}
