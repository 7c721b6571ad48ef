// The home page's props, drawn by the home camera behind the page's buttons: the sky, a
// turning sun, drifting clouds, a house with chimney smoke, swaying trees with a rope
// between them, birds, a falling leaf and the greeting grandmother with her speech bubble.
#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "presentation/Ambient.h"
#include "presentation/Farsi.h"
#include "presentation/GrandMother.h"
#include "presentation/Rope.h"
#include "scenes/CameraFit.h"
#include "scenes/MenuProps.h"
#include "scenes/MenuScene.h"
#include "text/Strings.h"

namespace harfriz {

using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

namespace {

engine::World& W() {
    return engine::Engine::Get().world();
}

SceneObject* Prop(const char* name, engine::Transform* parent, Vector3 pos) {
    SceneObject* o = W().Create(name, parent);
    o->transform().SetLocalPosition(pos);
    return o;
}

// A clip that leaves its object as it was at the end (a hop, a flap, a wave).
engine::AnimationClip Wave(const char* name, AnimatedProperty p, float rest, float swing, float seconds) {
    // Five keys make two equal swings with flat tangents, so the motion eases at each turn. With
    // rest 1, swing -0.6 and 0.6 seconds, the value is 1 at 0, 0.4 at 0.15, 1 at 0.3, 0.4 at 0.45
    // and 1 again at 0.6.
    engine::AnimationClip c(name);
    c.Track(p, AnimationCurve({{0, rest, 0, 0},
                               {seconds * 0.25f, rest + swing, 0, 0},
                               {seconds * 0.5f, rest, 0, 0},
                               {seconds * 0.75f, rest + swing, 0, 0},
                               {seconds, rest, 0, 0}}));
    return c;
}

// The clip does not start by itself; MenuAnimationItem is added beside it for the occasional
// plays. The name is copied first because the clip is moved into the component, and SetDefaultClip
// still needs it afterwards.
void AddOccasional(SceneObject* o, engine::AnimationClip clip) {
    auto* a = o->AddComponent<engine::Animation>();
    a->playAutomatically = false;
    std::string name = clip.name;
    a->AddClip(std::move(clip));
    a->SetDefaultClip(name);
    o->AddComponent<MenuAnimationItem>();
}

engine::TextMesh* Text3D(SceneObject* o, const std::string& text, float size, engine::Color color,
                         int order) {
    auto* t = o->AddComponent<engine::TextMesh>();
    t->text = text;
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->alignment = engine::TextAlignment::Center;
    t->characterSize = size;
    t->fontSize = 48;
    t->color = color;
    t->sortingOrder = order;
    return t;
}

// The scale sits on the root, so it shrinks offsets as well as pictures: at 0.8 the crown starts
// 1.92 above the base instead of 2.4. Trunk and crown both hang under the body, and the sway
// component gets the body and the crown separately.
void Tree(engine::Transform* root, Vector3 pos, float scale) {
    SceneObject* tree = Prop("Tree", root, pos);
    tree->transform().SetLocalScale({scale, scale, 1});
    SceneObject* body = Prop("Body", &tree->transform(), {0, 0, 0});
    PropSprite(Prop("Trunk", &body->transform(), {0, 0.9f, 0}), "art/tree_trunk.svg", {0.5f, 1.9f}, 4);
    SceneObject* head = Prop("Head", &body->transform(), {0, 2.4f, 0});
    PropSprite(head, "art/tree_crown.svg", {2.6f, 2.6f}, 5);
    auto* sway = tree->AddComponent<AnimTools_Tree>();
    sway->body = body;
    sway->head = head;
    sway->power = 3;
    sway->speed = 1.3f;
}

}  // namespace

// Needs s.homeCamera to be set already and to carry a Camera, as both are used without a check.
// The last argument of PropSprite and Text3D is the draw order, running from 0 for the sky to 12
// for the greeting.
void BuildHomeProps(MenuScene& s) {
    SceneObject* root = W().Create("HomeProps");
    engine::Transform* r = &root->transform();
    auto* camera = s.homeCamera->GetComponent<engine::Camera>();

    SceneObject* sky = Prop("Backdrop", r, {0, 0, 5});
    PropSprite(sky, "art/bg_menu.svg", {10.8f, 19.2f}, 0);
    sky->AddComponent<CameraBackdrop>()->cam = camera;

    // The sun: the rays turn, the face stays upright on them.
    SceneObject* rays = Prop("SunRays", r, {3.7f, 7.1f, 0});
    PropSprite(rays, "art/sun_rays.svg", {2.6f, 2.6f}, 1);
    auto* turn = rays->AddComponent<AnimTools_Rotation>();
    turn->speed = {0, 0, -14};
    // A sibling of the rays rather than their child, because a child would inherit the spin. Only
    // the position is followed.
    SceneObject* face = Prop("SunFace", r, {3.7f, 7.1f, 0});
    PropSprite(face, "art/sun_face.svg", {2.6f, 2.6f}, 2);
    auto* follow = face->AddComponent<Constrain>();
    follow->parentTransform = rays;
    follow->pos = true;

    struct CloudAt {
        Vector3 pos;
        float speed, size;
    } clouds[] = {
        {{-3.5f, 7.6f, 0}, 0.35f, 2.6f}, {{1.0f, 3.3f, 0}, 0.22f, 2.0f}, {{-1.2f, -1.6f, 0}, 0.28f, 1.6f}};
    for (const CloudAt& c : clouds) {
        SceneObject* cloud = Prop("Cloud", r, c.pos);
        PropSprite(cloud, "art/cloud.svg", {c.size, c.size / 2}, 3);
        cloud->AddComponent<AnimMove>()->speed = {c.speed, 0, 0};
        auto* wrap = cloud->AddComponent<WrapAround>();
        // Clouds move along x alone, so the side limits do the wrapping; the limits of 20 up and
        // down are far beyond their heights.
        wrap->min = {-9, -20};
        wrap->max = {9, 20};
    }

    // The ground, from side to side at any window shape (the sky's own meadow is cut off in a
    // wide window), then the hills, the house and its smoke, the trees and a rope between them.
    SceneObject* ground = Prop("Ground", r, {0, -8.6f, 0});
    PropSprite(ground, "art/ground.svg", {12.0f, 2.0f}, 2);
    auto* span = ground->AddComponent<CameraGround>();
    span->cam = camera;
    span->top = -6.4f;
    PropSprite(Prop("Hills", r, {0, -7.6f, 0}), "art/hill.svg", {12.0f, 5.3f}, 3);
    SceneObject* house = Prop("House", r, {3.1f, -5.0f, 0});
    PropSprite(house, "art/house.svg", {2.8f, 2.8f}, 6);
    // The puffs start at heights 1.1, 2.0 and 2.9. Their path from 1.1 to 3.8 is 2.7 long, three
    // times the 0.9 spacing, so they stay evenly spread as they wrap. Order 5 keeps them behind
    // the house at 6.
    for (int i = 0; i < 3; ++i) {
        SceneObject* puff =
            Prop("Smoke", &house->transform(), {0.52f, 1.1f + 0.9f * static_cast<float>(i), 0});
        auto* sprite = PropSprite(puff, "art/smoke.svg", {0.7f, 0.7f}, 5);
        puff->AddComponent<AnimMove>()->speed = {0.08f, 0.45f, 0};
        auto* wrap = puff->AddComponent<WrapAround>();
        // The limits are in the house's space, like the puff's own position. Over a full rise of
        // 2.7 a puff drifts 2.7 * 0.08 / 0.45 = 0.48 sideways, to x = 1.0, so it meets the top
        // limit before the side one at 1.4. resetX is the starting x over the chimney.
        wrap->local = true;
        wrap->min = {0.4f, 1.1f};
        wrap->max = {1.4f, 3.8f};
        wrap->resetX = 0.52f;
        auto* fade = puff->AddComponent<PosToAlpha>();
        fade->spriteRenderer = sprite;
        // The same range as the wrap's heights, with alpha going from 0.9 to 0, so a puff has
        // faded out when it jumps back down. Change both ranges together.
        fade->areaX = {1.1f, 3.8f};
        fade->outData = {0.9f, 0};
    }
    Tree(r, {-4.2f, -6.2f, 0}, 1.1f);
    Tree(r, {-2.2f, -6.9f, 0}, 0.8f);

    SceneObject* ropeObj = Prop("Rope", r, {-1.2f, -3.2f, 0});
    auto* line = ropeObj->AddComponent<engine::LineRenderer>();
    // Points are relative to the rope object, so moving that object moves the whole rope.
    line->useWorldSpace = false;
    line->material = "art/rope.svg";
    line->sortingOrder = 7;
    auto* rope = ropeObj->AddComponent<Rope>();
    rope->lineRenderer = line;
    rope->arc = true;
    rope->arcWidth = 5.6f;
    rope->height = 1;
    rope->segment = 16;
    rope->width = 0.09f;
    // A sagging curve over 0 to 1: both ends at 0, the lowest point of -0.6 in the middle, where
    // the slope is flat.
    rope->arcCurve = AnimationCurve({{0, 0, -2, -2}, {0.5f, -0.6f, 0, 0}, {1, 0, 2, 2}});
    rope->uvScale = {3, 1};
    rope->anim_power = 0.08f;
    rope->anim_speed = 1.5f;
    rope->anim_wave = 6;

    // Birds cross the sky and flap now and then; a leaf drifts down, tilting as it goes.
    SceneObject* bird = Prop("Bird", r, {-6, 5.2f, 0});
    PropSprite(bird, "art/bird.svg", {0.8f, 0.6f}, 4);
    bird->AddComponent<AnimMove>()->speed = {0.6f, 0.05f, 0};
    auto* birdWrap = bird->AddComponent<WrapAround>();
    // The bird climbs slightly as it flies: from x = -6 to 8 it rises 14 * 0.05 / 0.6, about 1.17,
    // to 6.37, so its first crossing ends at the side limit, below the top one at 7.
    birdWrap->min = {-8, 4};
    birdWrap->max = {8, 7};
    AddOccasional(bird, Wave("Flap", AnimatedProperty::ScaleY, 1, -0.6f, 0.6f));
    // The parent stays still and gives the leaf a fixed origin for its local limits. Falling 0.18
    // for each 0.3 sideways, the leaf reaches x = 3 at y = -1.8, before the lower limit of -3. The
    // reset values are its starting point.
    SceneObject* leafRoot = Prop("LeafPath", r, {-4.2f, -3.6f, 0});
    SceneObject* leaf = Prop("Leaf", &leafRoot->transform(), {0, 0, 0});
    PropSprite(leaf, "art/leaf.svg", {0.4f, 0.4f}, 8);
    leaf->AddComponent<AnimMove>()->speed = {0.3f, -0.18f, 0};
    auto* leafWrap = leaf->AddComponent<WrapAround>();
    leafWrap->local = true;
    leafWrap->min = {-1, -3};
    leafWrap->max = {3, 1};
    leafWrap->resetX = 0;
    leafWrap->resetY = 0;
    leaf->AddComponent<PosToRot>()->intensity = 40;

    // The grandmother waves now and then and greets the player once per run.
    SceneObject* gran = Prop("GrandMother", r, {-0.6f, -6.1f, 0});
    PropSprite(gran, "art/grandma.svg", {2.0f, 3.0f}, 9);
    SceneObject* arm = Prop("Arm", &gran->transform(), {0.85f, 0.1f, 0});
    PropSprite(arm, "art/grandma_arm.svg", {0.4f, 1.0f}, 8);
    // Must equal the rest angle of the Wave clip below, or the arm would jump when the clip
    // starts. The wave swings it from 150 to 175 degrees.
    arm->transform().SetLocalEulerAngles({0, 0, 150});
    AddOccasional(arm, Wave("Wave", AnimatedProperty::RotationZ, 150, 25, 1.2f));
    SceneObject* bubble = Prop("SpeechBubble", &gran->transform(), {1.9f, 2.3f, 0});
    PropSprite(bubble, "art/bubble.svg", {2.9f, 1.75f}, 10);
    SceneObject* hello = Prop("Text", &bubble->transform(), {0, 0.18f, 0});
    Text3D(hello, Farsi::ToFarsi(Strings::Get("home.greeting")), 0.07f, {0.184f, 0.294f, 0.408f, 1}, 12);
    // A child of the greeting, so it moves along with it, drawn at 11 between the bubble at 10 and
    // the text at 12. Both texts read the same string and size and must stay alike.
    SceneObject* shade = Prop("shadow", &hello->transform(), {0.03f, -0.03f, 0});
    Text3D(shade, Farsi::ToFarsi(Strings::Get("home.greeting")), 0.07f, {0.1f, 0.1f, 0.1f, 0.25f}, 11);
    // The same colour the label was given above; keep the two in step.
    hello->AddComponent<TextColorAnim>()->color = {0.184f, 0.294f, 0.408f, 1};
    auto* g = gran->AddComponent<GrandMother>();
    g->dialougeObj = bubble;
    // A missing clip leaves the list without an entry instead of adding a null one.
    if (auto clip = engine::AudioClips::Get("greeting")) g->startAudioList.push_back(clip);

    // Comes last, when all the props hang under the root. The camera's mask has just the bit of
    // this layer, so a prop on another layer would not be drawn by it.
    SetLayer(*root, kHomeLayer);
    camera->cullingMask = 1u << kHomeLayer;
}

}  // namespace harfriz
