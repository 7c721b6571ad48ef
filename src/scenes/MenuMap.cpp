// The chapter map of the menu: a meadow seen from above with a winding road through the
// chapter nodes, a river, trees and clouds, the balloon over the current chapter, and the
// map page (the drag area, the back and chapter-list buttons). Both start hidden.
//
// The map's root lies in a ground frame (turned -90° about x): its children stand on the
// local x-z plane and local y points at the viewer, so the map camera, carried by the camera
// root on that plane, looks straight down on it.
#include <cmath>
#include <memory>
#include <vector>

#include "board/GameCamera.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MainPage.h"
#include "menus/Map.h"
#include "menus/MapPage.h"
#include "menus/MenuStyle.h"
#include "presentation/Ambient.h"
#include "presentation/AudioButtons.h"
#include "presentation/MeshMaker.h"
#include "presentation/PathCurve.h"
#include "scenes/MenuProps.h"
#include "scenes/MenuScene.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;
using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::SceneObject;
using engine::SpriteRenderer;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kMapCameraSize = 8;
// The map's draw orders, from the ground up: where the road crosses the river it runs on
// top, and the nodes, trees, balloon and clouds stand over both.
struct MapOrder {
    static constexpr int Ground = 0, River = 1, Road = 2, NodeGlow = 3, Node = 4, NodeTitle = 5, Tree = 6,
                         Balloon = 8, Cloud = 9, BalloonShadow = 10, BalloonTitle = 11;
};
// Chapter nodes on the ground (x, z), in chapter order, zigzagging up the meadow (narrow
// enough that a portrait view shows both sides). Twenty chapters and a spare node fit
// within the pan limits (z from -20 to 20), so the camera can centre on every one of them;
// nodes past the shipped chapters stay hidden until the data has them.
constexpr int kNodeCount = 21;
constexpr float kNodeStep = 2;
std::vector<Vector2> MakeNodes() {
    std::vector<Vector2> nodes;
    for (int i = 0; i < kNodeCount; ++i)
        nodes.push_back({i % 2 == 0 ? -1.6f : 1.6f, -20 + kNodeStep * static_cast<float>(i)});
    return nodes;
}
const std::vector<Vector2> kNodes = MakeNodes();
// The coming-soon sign at the end of the road.
constexpr Vector2 kSoon{0, 24};
// The road: in from below, through every node, bending between them, up to the sign.
std::vector<Vector2> MakeRoad() {
    std::vector<Vector2> road = {{-6, -28}};
    for (size_t i = 0; i < kNodes.size(); ++i) {
        road.push_back(kNodes[i]);
        const Vector2 next = i + 1 < kNodes.size() ? kNodes[i + 1] : kSoon;
        road.push_back(
            {kNodes[i].x + (next.x - kNodes[i].x) * 0.5f, kNodes[i].y + (next.y - kNodes[i].y) * 0.5f});
    }
    road.push_back(kSoon);
    return road;
}
const std::vector<Vector2> kRoad = MakeRoad();
// The river crosses between the tenth and the eleventh node.
const std::vector<Vector2> kRiver = {{-16, -0.5f}, {-8, -1.4f}, {0, -1}, {8, -0.4f}, {16, -1.2f}};

engine::World& W() {
    return engine::Engine::Get().world();
}

SceneObject* At(const char* name, engine::Transform* parent, Vector2 ground, float z = 0) {
    SceneObject* o = W().Create(name, parent);
    o->transform().SetLocalPosition({ground.x, z, ground.y});
    return o;
}

engine::TextMesh* Number(SceneObject* o, float size, engine::Color color, int order) {
    auto* t = o->AddComponent<engine::TextMesh>();
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->alignment = engine::TextAlignment::Center;
    t->characterSize = size;
    t->fontSize = 64;
    t->color = color;
    t->sortingOrder = order;
    return t;
}

AnimationCurve ThereAndBack(float from, float to, float seconds) {
    return AnimationCurve({{0, from, 0, 0}, {seconds / 2, to, 0, 0}, {seconds, from, 0, 0}});
}

engine::AnimationClip Pulse(const char* name, float from, float to, float seconds, engine::WrapMode wrap) {
    engine::AnimationClip c(name, 0, wrap);
    const AnimationCurve s = ThereAndBack(from, to, seconds);
    c.Track(AnimatedProperty::ScaleX, s).Track(AnimatedProperty::ScaleY, s);
    return c;
}

// The glow breathes in brightness at one size: art drawn at its own size is blended straight
// in, where art scaled afresh each frame costs several times that with the software renderer,
// a whole second's frames of it while the map waits.
engine::AnimationClip Breathe(const char* name, float from, float to, float seconds) {
    engine::AnimationClip c(name, 0, engine::WrapMode::Loop);
    c.Track(AnimatedProperty::ColorA, ThereAndBack(from, to, seconds));
    return c;
}

// A strip along hand-placed points on the ground, built in the ground plane and then put
// into the map's frame.
SceneObject* Strip(const char* name, engine::Transform* mapRoot, const std::vector<Vector2>& points,
                   float halfWidth, const char* art, int order, int rows, float uvRepeat) {
    SceneObject* o = W().Create(name);
    for (Vector2 p : points) {
        SceneObject* n = W().Create("Node", &o->transform());
        n->transform().SetLocalPosition({p.x, 0, p.y});
        n->AddComponent<PathNode>();
    }
    auto* path = o->AddComponent<PathCurve>();
    path->ForceRefresh();
    auto* maker = o->AddComponent<MeshMaker>();
    maker->width = halfWidth;
    maker->length_segment = rows;
    maker->heightCurve = AnimationCurve::Constant(0, 1, 0);
    maker->uvScale = {uvRepeat, 1};
    maker->Make();
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->material = art;
    r->sortingOrder = order;
    o->transform().SetParent(mapRoot, false);
    return o;
}

std::shared_ptr<engine::Mesh> GroundQuad(float half) {
    auto m = std::make_shared<engine::Mesh>();
    m->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    m->triangles = {0, 2, 1, 0, 3, 2};
    m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

MapNode* Node(engine::Transform* root, Vector2 at, const std::shared_ptr<engine::Mesh>& hitArea) {
    SceneObject* o = At("MapNode", root, at);
    auto* node = o->AddComponent<MapNode>();
    SceneObject* glow = At("Glow", &o->transform(), {0, 0});
    PropSprite(glow, "art/node_glow.svg", {3.4f, 3.4f}, MapOrder::NodeGlow);
    auto* glowAnim = glow->AddComponent<engine::Animation>();
    glowAnim->AddClip(Breathe("Glow", 0.55f, 1.0f, 1.6f));
    glowAnim->SetDefaultClip("Glow");
    node->effect1 = glow;
    node->_spriteRenderer = PropSprite(o, "art/node_active.svg", {2.2f, 2.2f}, MapOrder::Node);
    node->activeSprite = "art/node_active.svg";
    node->deactiveSprite = "art/node_locked.svg";
    SceneObject* title = At("Title", &o->transform(), {0, 0.08f});
    node->title = Number(title, 0.1f, {0.49f, 0.27f, 0.07f, 1}, MapOrder::NodeTitle);
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(
        engine::AnimatorController::States({Pulse("Idle", 1, 1, 0.1f, engine::WrapMode::Once),
                                            Pulse("Tap", 1, 1.25f, 0.3f, engine::WrapMode::Once)}));
    node->anim = animator;
    o->AddComponent<engine::MeshCollider>()->sharedMesh = hitArea;
    engine::Ref<MapNode> self = node;
    o->AddComponent<Button3D>()->onClick.AddListener([self] {
        if (self) self->Tap();
    });
    return node;
}

void Scenery(engine::Transform* root) {
    // Meadow tiles, one picture repeated, far enough for any view within the pan limits.
    for (int i = -5; i < 5; ++i)
        for (int j = -3; j < 3; ++j)
            PropSprite(
                At("Ground", root, {8.0f * static_cast<float>(i) + 4, 12.0f * static_cast<float>(j) + 6}),
                "art/map_ground.svg", {8.02f, 12.02f}, MapOrder::Ground);
    struct Tree {
        Vector2 at;
        float size;
    } trees[] = {{{-7, -12}, 1.6f},    {{-8, -9}, 1.2f},    {{6.5f, -13}, 1.5f}, {{7.5f, -3}, 1.3f},
                 {{-7.5f, 3}, 1.7f},   {{-6, 6}, 1.2f},     {{7, 12}, 1.6f},     {{6, 17}, 1.2f},
                 {{-7, 18}, 1.5f},     {{4.2f, -19}, 1.3f}, {{8.5f, 4}, 1.1f},   {{-9, -1}, 1.4f},
                 {{4.4f, 9.5f}, 1.0f}, {{-4.4f, -8}, 1.1f}, {{-4.5f, 14}, 1.2f}, {{4.5f, 22}, 1.3f},
                 {{-4.4f, -22}, 1.2f}};
    for (const Tree& t : trees) {
        SceneObject* o = At("Tree", root, t.at);
        PropSprite(o, "art/pine.svg", {t.size, t.size * 1.5f}, MapOrder::Tree);
        auto* a = o->AddComponent<engine::Animation>();
        a->playAutomatically = false;
        a->AddClip(Pulse("Rustle", 1, 1.06f, 0.8f, engine::WrapMode::Once));
        a->SetDefaultClip("Rustle");
        o->AddComponent<MenuAnimationItem>();
    }
    for (Vector2 at : {Vector2{-6, -10}, Vector2{4, 2}, Vector2{-2, 12}, Vector2{5, 20}}) {
        SceneObject* cloud = At("Cloud", root, at, 3);
        PropSprite(cloud, "art/cloud.svg", {3.4f, 1.7f}, MapOrder::Cloud)->color = {1, 1, 1, 0.85f};
        cloud->AddComponent<AnimMove>()->speed = {0.45f, 0, 0};
        auto* wrap = cloud->AddComponent<WrapAround>();
        wrap->min = {-30, -60};
        wrap->max = {30, 60};
    }
}

void BuildMapPage(MenuScene& s) {
    using namespace menus;
    ui::Canvas* canvas = MakeCanvas("MapPage", 1);
    canvas->SetMaxAspect(GameCamera::kPlayColumnAspect);
    SceneObject* pageObj = &canvas->sceneObject();
    auto* page = pageObj->AddComponent<MapPage>();
    // The drag area: transparent, over the whole page, under the buttons.
    Fill("DragArea", &canvas->transform())->AddComponent<ui::Image>()->SetColor({1, 1, 1, 0});
    engine::Transform* c = &canvas->transform();
    Panel("TitleBar", c, {560, 130}, {0, 840})->SetRaycastTarget(false);
    Label("Title", c, Strings::Get("map.title"), 64, {480, 110}, {0, 846})->SetRaycastTarget(false);
    engine::Ref<MapPage> self = page;
    ui::Button* back = IconButton("BackButton", c, Art::ButtonRed, "art/icon_back.svg", 130, {-420, 840});
    back->sceneObject().AddComponent<UIClickSound>();
    back->onClick.AddListener([self] {
        if (self) self->Back();
    });
    engine::Ref<MainPage> home = s.mainPage;
    ui::Button* list =
        IconButton("MapChaptersButton", c, Art::ButtonGreen, "art/icon_list.svg", 130, {420, 840});
    list->sceneObject().AddComponent<UIClickSound>();
    list->onClick.AddListener([home] {
        if (home) home->OpenChapters();
    });
    page->mainCamera = s.homeCamera;
    page->mainPage = &s.mainPage->sceneObject();
    page->map = s.map;
    page->cameraRoot = &s.map->transform().Find("CameraRoot")->sceneObject();
    pageObj->SetActive(false);
    s.mapPage = page;
}

}  // namespace

void BuildMenuMap(MenuScene& s) {
    SceneObject* rootObj = W().Create("Map");
    rootObj->transform().SetLocalEulerAngles({-90, 0, 0});
    engine::Transform* root = &rootObj->transform();
    auto* map = rootObj->AddComponent<Map>();
    map->sessionData = s.data;
    s.map = map;

    Scenery(root);
    Strip("River", root, kRiver, 1.0f, "art/water.svg", MapOrder::River, 40, 3)
        ->AddComponent<AnimTools_MaterialOffset>()
        ->speed = {-0.25f, 0};
    Strip("Road", root, kRoad, 0.8f, "art/road.svg", MapOrder::Road, 120, 2);

    auto hitArea = GroundQuad(1.2f);
    for (Vector2 at : kNodes) Node(root, at, hitArea);
    MapNode* soon = Node(root, kSoon, hitArea);
    // A sign, not a chapter: it is not counted among the nodes (its behaviour is off) but it
    // still answers taps with the coming-soon message.
    soon->commingSoon = true;
    soon->SetEnabled(false);
    soon->_spriteRenderer->sprite = "art/node_soon.svg";
    soon->effect1->SetActive(false);
    soon->title->text = "";

    SceneObject* balloon = At("Balloon", root, kNodes[0]);
    map->balloon = balloon;
    SceneObject* floating = At("Float", &balloon->transform(), {0, 2.1f}, 2);
    PropSprite(floating, "art/balloon.svg", {2.2f, 2.75f}, MapOrder::Balloon);
    auto* bob = floating->AddComponent<engine::Animation>();
    bob->playAutomatically = false;
    engine::AnimationClip hop("Bob");
    hop.Track(AnimatedProperty::PositionZ,
              AnimationCurve({{0, 2.1f, 0, 0}, {0.5f, 2.5f, 0, 0}, {1.2f, 2.1f, 0, 0}}));
    bob->AddClip(std::move(hop));
    bob->SetDefaultClip("Bob");
    floating->AddComponent<MenuAnimationItem>();
    SceneObject* label = At("Number", &floating->transform(), {0, 0.35f});
    map->balloonText = Number(label, 0.11f, {1, 1, 1, 1}, MapOrder::BalloonTitle);
    SceneObject* shade = At("shadow", &label->transform(), {0.04f, -0.04f});
    map->balloonTextShadow = Number(shade, 0.11f, {0.35f, 0.12f, 0.05f, 0.6f}, MapOrder::BalloonShadow);
    label->AddComponent<TextColorAnim>();

    SceneObject* camRoot = At("CameraRoot", root, {0, 0});
    SceneObject* camObj = W().Create("MapCamera", &camRoot->transform());
    camObj->transform().SetLocalPosition({0, 10, 0});
    camObj->transform().SetLocalEulerAngles({90, 0, 0});  // undo the ground frame: the view stays upright
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = kMapCameraSize;
    cam->backgroundColor = {0.44f, 0.75f, 0.42f, 1};
    cam->cullingMask = 1u << kMapLayer;

    SetLayer(*rootObj, kMapLayer);
    rootObj->SetActive(false);
    BuildMapPage(s);
}

}  // namespace harfriz
