/*
 * Builds the heads-up display of a level as one canvas: a top panel with pause, coins, title,
 * stars and clock, and a row of hint buttons along the bottom. Small helpers make the pictures,
 * wells, labels and clips, and `BuildGameHud` returns pointers to the parts that change during
 * play, while the canvas's tree holds the objects. `AddHintShortcuts` needs a finished display, as
 * it attaches key caps to the hint buttons.
 */
#include "scenes/GameHud.h"

#include <memory>
#include <string>

#include "board/GameCamera.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shortcut.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "text/Strings.h"

namespace harfriz {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSoftWhite{1, 1, 1, 0.85f};
constexpr Color kTeal{0.204f, 0.714f, 0.643f, 1};

ui::Image* Picture(const std::string& name, Transform* parent, const std::string& art, Vector2 size,
                   Vector2 pos = {}) {
    auto* img = menus::Box(name, parent, size, pos)->AddComponent<ui::Image>(art);
    img->SetPreserveAspect(true);
    // Pictures let the pointer through, so an icon laid over a button does not swallow its press.
    img->SetRaycastTarget(false);
    return img;
}

// Rounded panels, nine-sliced. Opaque on purpose: a software renderer blends every
// translucent pixel, and the display covers much of the screen.
constexpr const char* kPanel = "art/hud_panel.svg";  // the top panel
constexpr const char* kInset = "art/hud_inset.svg";  // darker wells on it and price tags

ui::Image* Glass(const std::string& name, Transform* parent, Vector2 size, Vector2 pos, float corner,
                 const char* art = kInset) {
    auto* img = menus::Box(name, parent, size, pos)->AddComponent<ui::Image>(art);
    img->SetType(ui::ImageType::Sliced);
    img->SetSliceBorder({56, 56, 56, 56});
    // The multiplier shrinks the 56 border to `corner` units: for a corner of 20 it is 2.8, and 56
    // / 2.8 = 20. So `corner` must not be 0.
    img->SetPixelsPerUnitMultiplier(56 / corner);
    img->SetRaycastTarget(false);
    return img;
}

// A plain label (numbers and the English level caption are not shaped).
ui::Text* Plain(const std::string& name, Transform* parent, int fontSize, Vector2 size, Vector2 pos,
                ui::TextAnchor align = ui::TextAnchor::MiddleCenter, Color color = kWhite) {
    auto* t = menus::Box(name, parent, size, pos)->AddComponent<ui::Text>();
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetHorizontalOverflow(ui::HorizontalWrapMode::Overflow);
    return t;
}

AnimationCurve Eased(std::initializer_list<std::pair<float, float>> points) {
    AnimationCurve c;
    // Flat keys have zero slope, so the value eases out of and into each point and does not
    // overshoot the points given.
    for (auto [t, v] : points) c.AddFlatKey(t, v);
    return c;
}

void Scale(AnimationClip& c, const std::string& path, const AnimationCurve& curve) {
    c.Track(path, AnimatedProperty::ScaleX, curve);
    c.Track(path, AnimatedProperty::ScaleY, curve);
}

// The chunk stars: waiting, being played (a slow pulse) and earned (pops in gold).
std::shared_ptr<engine::AnimatorController> StarController() {
    // One controller serves all the stars; each star's own `Animator` keeps track of the state it
    // is in.
    static const auto controller = [] {
        // A still pose more than a motion: constant tracks held for 0.01 s. It sets the scale of
        // `Empty` back to 1, which the pulse may have left larger.
        AnimationClip idle("Idle", 0.01f);
        idle.Track("Full", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.01f, 0));
        Scale(idle, "Empty", AnimationCurve::Constant(0, 0.01f, 1));

        AnimationClip current("Current", 1.4f, engine::WrapMode::Loop);
        current.Track("Full", AnimatedProperty::Active, AnimationCurve::Constant(0, 1.4f, 0));
        // The first and last values are both 1, so the loop has no jump where it wraps.
        Scale(current, "Empty", Eased({{0, 1}, {0.7f, 1.18f}, {1.4f, 1}}));

        AnimationClip active("Active", 0.45f);
        // `Full` has to be switched on in this clip, as the other two keep it off. It grows from
        // 0.2 past its size to 1.35 at 0.25 s, settles at 1, and meanwhile turns from -40 degrees
        // to upright.
        active.Track("Full", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.45f, 1));
        Scale(active, "Full", Eased({{0, 0.2f}, {0.25f, 1.35f}, {0.45f, 1}}));
        Scale(active, "Empty", AnimationCurve::Constant(0, 0.45f, 1));
        active.Track("Full", AnimatedProperty::RotationZ, Eased({{0, -40}, {0.45f, 0}}));
        return engine::AnimatorController::States({idle, current, active});
    }();
    return controller;
}

std::shared_ptr<const AnimationClip> RefusedClip() {
    static const auto clip = [] {
        AnimationClip c(kHintRefusedClip, 0.45f);
        AnimationCurve wobble;
        // The swings alternate in sign and shrink, 12, -10, 7, -4, and end at 0, so the button
        // comes to rest upright however often it is refused.
        for (auto [t, v] : {std::pair{0.0f, 0.0f},
                            {0.07f, 12.0f},
                            {0.16f, -10.0f},
                            {0.25f, 7.0f},
                            {0.34f, -4.0f},
                            {0.45f, 0.0f}})
            wobble.AddFlatKey(t, v);
        c.Track(AnimatedProperty::RotationZ, wobble);
        Scale(c, "", Eased({{0, 1}, {0.1f, 0.9f}, {0.45f, 1}}));
        return std::make_shared<const AnimationClip>(std::move(c));
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> CoinBumpClip() {
    static const auto clip = [] {
        AnimationClip c("Bump", 0.25f);
        Scale(c, "", Eased({{0, 1}, {0.08f, 1.25f}, {0.25f, 1}}));
        return std::make_shared<const AnimationClip>(std::move(c));
    }();
    return clip;
}

GameHud::Hint HintButton(const std::string& name, Transform* parent, const std::string& icon, float x) {
    GameHud::Hint h;
    const float size = 150;
    SceneObject* o = menus::Box(name, parent, {size, size}, {x, 0});
    auto* face = o->AddComponent<ui::Image>("art/button_round.svg");
    face->SetPreserveAspect(true);
    h.button = o->AddComponent<ui::Button>();
    h.button->transition = ui::Transition::Scale;
    Picture("Icon", &o->transform(), icon, {92, 92}, {0, 6});

    auto* anim = o->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(RefusedClip());

    // The stock badge (top right) and the price tag (below), one of them shown at a time.
    SceneObject* count =
        &Picture("CountBadge", &o->transform(), "art/badge.svg", {62, 62}, {54, 52})->sceneObject();
    h.countText = Plain("Count", &count->transform(), 34, {62, 62}, {0, 2});
    // Both the stock badge and this tag are left active here; showing one at a time is up to the
    // code that sets the count and the price.
    ui::Image* tag = Glass("CostBadge", &o->transform(), {132, 48}, {0, -78}, 24);
    Picture("Coin", &tag->transform(), "art/icon_coin.svg", {38, 38}, {-40, 0});
    h.costText = Plain("Cost", &tag->transform(), 30, {80, 44}, {16, 0});
    return h;
}

}  // namespace

// Gives a button a `Shortcut` with its key, pad button and two captions, and a key cap to show
// them on. The plate is a child of the button, so `at` is measured from the button's centre, and
// it starts inactive.
void AddShortcut(ui::Button& button, engine::Key key, engine::PadButton pad, std::string keyText,
                 std::string padText, Vector2 at) {
    auto* shortcut = button.sceneObject().AddComponent<ui::Shortcut>();
    shortcut->key = key;
    shortcut->pad = pad;
    shortcut->keyText = std::move(keyText);
    shortcut->padText = std::move(padText);
    ui::Image* plate = Glass("KeyCap", &button.transform(), {64, 52}, at, 20);
    shortcut->plate = &plate->sceneObject();
    shortcut->caption = Plain("Caption", &plate->transform(), 32, {64, 48}, {0, 1});
    plate->sceneObject().SetActive(false);
}

// Each row joins a button to its key, pad button and texts, and the loop dereferences the button
// without a test, so `BuildGameHud` must have filled in the hints first. Calling this again would
// add a second shortcut to each button.
void AddHintShortcuts(const GameHud& hud, ui::Button& extraWords) {
    // Numbered right to left, as the row is read; on a controller the shoulders take the
    // two marking hints, the face buttons the others.
    using engine::Key;
    using engine::PadButton;
    // Up and to the left of the button's centre, since the stock badge of a hint has the upper
    // right.
    const Vector2 corner{-54, 54};
    struct Row {
        ui::Button* button;
        Key key;
        PadButton pad;
        std::string keyText, padText;
    } rows[] = {{hud.magnifier.button, Key::Num1, PadButton::RightShoulder, Strings::Get("keys.magnifier"),
                 Strings::Get("keys.pad.magnifier")},
                {hud.light.button, Key::Num2, PadButton::LeftShoulder, Strings::Get("keys.light"),
                 Strings::Get("keys.pad.light")},
                {&extraWords, Key::Num3, PadButton::Y, Strings::Get("keys.extraWords"),
                 Strings::Get("keys.pad.extraWords")},
                {hud.rearrange.button, Key::Num4, PadButton::X, Strings::Get("keys.rearrange"),
                 Strings::Get("keys.pad.rearrange")}};
    for (const Row& r : rows) AddShortcut(*r.button, r.key, r.pad, r.keyText, r.padText, corner);
}

GameHud BuildGameHud() {
    GameHud hud;
    hud.canvas = menus::MakeCanvas("HudCanvas", 0);
    // Caps the canvas's shape at the play column's, so the display does not spread out across a
    // wide window.
    hud.canvas->SetMaxAspect(GameCamera::kPlayColumnAspect);
    Transform* root = &hud.canvas->transform();

    // ---- top panel ----
    SceneObject* top = ui::CreateUiObject("TopPanel", root);
    auto& topRect = ui::RequireRect(*top);
    // Stretched along the top edge: the width is the canvas's less 48, 24 free on each side, and
    // with the pivot at the top the -24 leaves the same gap above. On a canvas 1080 wide this
    // gives 1032, the width of the back plate.
    topRect.SetAnchors({0, 1}, {1, 1});
    topRect.SetPivot({0.5f, 1});
    topRect.SetSizeDelta({-48, GameHud::kTopPanelHeight});
    topRect.SetAnchoredPosition({0, -24});
    Glass("Back", &top->transform(), {1032, GameHud::kTopPanelHeight}, {}, 48, kPanel);
    Transform* panel = &top->transform();

    // Pause and coins, left.
    SceneObject* pause = &Glass("Pause", panel, {86, 86}, {-448, 56}, 43)->sceneObject();
    // `Glass` turns the raycast target off, which would leave this button deaf to the pointer, so
    // it is turned on again.
    pause->GetComponent<ui::Image>()->SetRaycastTarget(true);
    hud.pauseButton = pause->AddComponent<ui::Button>();
    hud.pauseButton->transition = ui::Transition::Scale;
    Picture("Icon", &pause->transform(), "art/icon_pause.svg", {54, 54});
    ui::Image* coins = Glass("Coins", panel, {224, 86}, {-286, 56}, 43);
    hud.coinIcon =
        &Picture("CoinIcon", &coins->transform(), "art/icon_coin.svg", {74, 74}, {-72, 0})->sceneObject();
    hud.coinText = Plain("CoinText", &coins->transform(), 46, {140, 80}, {34, 0});
    // Coins of the extra-words bonus bump the icon as they land.
    auto* bump = hud.coinIcon->AddComponent<engine::Animation>();
    bump->playAutomatically = false;
    bump->AddClip(CoinBumpClip());

    // Level number and chunk title, centre.
    hud.levelNo = Plain("LevelNo", panel, 38, {360, 46}, {0, 84}, ui::TextAnchor::MiddleCenter, kSoftWhite);
    hud.levelTitle = Plain("LevelTitle", panel, 66, {440, 80}, {0, 28});

    // Chunk stars, right, the first one rightmost.
    for (int i = 0; i < GameHud::kStars; ++i) {
        // Centres lie 64 apart and go leftward: the formula gives x = 430 for star 0, 366 for star
        // 1 and 302 for star 2. The list keeps the same order, so index 0 is the rightmost.
        SceneObject* star = menus::Box("Star" + std::to_string(i), panel, {62, 62},
                                       {470 - 40 - 64.0f * static_cast<float>(i), 64});
        Picture("Empty", &star->transform(), "art/icon_star_empty.svg", {62, 62});
        Picture("Full", &star->transform(), "art/icon_star.svg", {62, 62})->sceneObject().SetActive(false);
        star->AddComponent<engine::Animator>()->SetController(StarController());
        star->SetActive(false);  // the level shows one per chunk
        hud.levelStars.push_back(star);
    }
    hud.rewardStarsText =
        Plain("RewardStars", panel, 30, {140, 36}, {390, 14}, ui::TextAnchor::MiddleCenter, kSoftWhite);

    // The clock: a bar that empties, and the time left beside it.
    ui::Image* track = menus::Box("TimerTrack", panel, {790, 38}, {-86, -66})
                           ->AddComponent<ui::Image>("art/progress_track.svg");
    track->SetType(ui::ImageType::Sliced);
    track->SetSliceBorder({20, 20, 20, 20});
    track->SetRaycastTarget(false);
    // The fill is 4 units smaller than the track on each side, so the track shows as a rim. Filled
    // from the left, the bar loses its right end first as the amount drops: at 0.25 only the left
    // quarter is drawn.
    hud.timerSlider =
        menus::Box("TimerFill", &track->transform(), {782, 30})->AddComponent<ui::Image>("art/bar_fill.svg");
    hud.timerSlider->SetType(ui::ImageType::Filled);
    hud.timerSlider->SetFillMethod(ui::FillMethod::Horizontal);
    hud.timerSlider->SetFillOrigin(static_cast<int>(ui::OriginHorizontal::Left));
    hud.timerSlider->SetColor(kTeal);
    hud.timerSlider->SetRaycastTarget(false);
    hud.timerText = Plain("TimerText", panel, 48, {170, 60}, {408, -66});

    // ---- hint buttons, along the bottom ----
    SceneObject* bottom = ui::CreateUiObject("HintBar", root);
    auto& bottomRect = ui::RequireRect(*bottom);
    // Both anchors are the middle of the bottom edge, so the row keeps its 1080 width whatever the
    // canvas's, and the x offsets of its buttons count from the centre.
    bottomRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    bottomRect.SetSizeDelta({1080, 200});
    bottomRect.SetAnchoredPosition({0, GameHud::kHintRowCentre});
    // The free stretch between -400 and 226 leaves room for another button, which can be placed
    // under `hintBar`.
    hud.rearrange = HintButton("ReArrangeBTN", &bottom->transform(), "art/icon_rearrange_dark.svg", -400);
    hud.light = HintButton("LightBTN", &bottom->transform(), "art/icon_light.svg", 226);
    hud.magnifier = HintButton("MagnifierBTN", &bottom->transform(), "art/icon_magnifier.svg", 400);
    hud.hintBar = &bottom->transform();
    return hud;
}

}  // namespace harfriz
