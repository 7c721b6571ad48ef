/*
 * Assembles the UI trees, clips and prefabs for collecting extra words and paying their bonus. The
 * window and its button are built separately, each with an `Animation` that does not play by
 * itself, and `WireExtraWords` must then join them to the board, since neither knows the other
 * before that. List rows, flying letters and coins are prefabs whose trees come from lambdas given
 * to `Prefab::Make`. A letter removes itself once its flight has ended, through a component that
 * reads the flight state of its `SeperateLetterUI`.
 */
#include "scenes/ExtraWordsTemplates.h"

#include <algorithm>

#include "board/ExtraWordsWindow.h"
#include "board/SeperateLetterUI.h"
#include "board/WordMaker.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "menus/MenuStyle.h"
#include "text/Strings.h"

namespace harfriz {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Prefab;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;
using menus::Art;
using menus::Palette;

namespace {

constexpr const char* kExtraWordsIcon = "art/icon_extra_words.svg";

void ScaleTracks(AnimationClip& clip, const std::string& path, const AnimationCurve& curve) {
    clip.Track(path, AnimatedProperty::ScaleX, curve);
    clip.Track(path, AnimatedProperty::ScaleY, curve);
}

std::shared_ptr<const AnimationClip> ShowClip() {
    // Built on the first call and shared by later ones, so the clip must not be changed after
    // this. The rename works on a local copy and leaves the stock pop alone.
    static const auto clip = [] {
        AnimationClip c = engine::WindowClips::ScalePop();
        c.name = "ShowExtraWords";
        return std::make_shared<AnimationClip>(std::move(c));
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> HideClip() {
    static const auto clip = [] {
        AnimationClip c = engine::WindowClips::Close();
        c.name = "HideExtraWord";
        c.events.clear();  // this window is not destroyed or told when it has closed
        return std::make_shared<AnimationClip>(std::move(c));
    }();
    return clip;
}

// A gentle bump of the heads-up button when letters or coins arrive.
std::shared_ptr<const AnimationClip> BumpClip() {
    static const auto clip = [] {
        AnimationClip c("Bump", 0.3f);
        // Peaks at 1.18 after 0.1 s and is back at exactly 1 at 0.3 s, so repeated bumps do not
        // leave the button larger. The zero tangents ease the motion at each key.
        ScaleTracks(c, "", AnimationCurve({{0, 1, 0, 0}, {0.1f, 1.18f, 0, 0}, {0.3f, 1, 0, 0}}));
        return std::make_shared<AnimationClip>(std::move(c));
    }();
    return clip;
}

ui::Image* SlicedImage(SceneObject* o, const char* sprite, float border) {
    auto* img = o->AddComponent<ui::Image>(sprite);
    img->SetType(ui::ImageType::Sliced);
    img->SetSliceBorder({border, border, border, border});
    return img;
}

}  // namespace

// ---- letters -------------------------------------------------------------------

void ExtraWordLetterFade::LateUpdate() {
    auto* letter = GetComponent<SeperateLetterUI>();
    if (!letter) return;
    // The last third of the flight fades the letter into the button.
    if (engine::TextMesh* t = letter->textAnim.get()) {
        engine::Color c = t->color;
        // Full until `animT` reaches 0.7, then falling to nothing: 0.85 gives 0.15 / 0.3 = 0.5,
        // and 1 gives 0. The clamp holds alpha at 1 earlier in the flight, where the quotient is
        // larger.
        c.a = engine::Mathf::Clamp01((1 - letter->animT) / 0.3f);
        t->color = c;
    }
    // `animating` being false is not enough by itself: the flight must also have run to its end,
    // so a letter that is merely at rest stays. The whole object goes, with both its text
    // children.
    if (!letter->animating && letter->animT >= 1) engine::Destroy(&sceneObject());
}

std::shared_ptr<Prefab> MakeExtraWordLetterPrefab() {
    return Prefab::Make("ExtraWordLetter", [](Transform* parent) {
        engine::World& world = engine::Engine::Get().world();
        SceneObject* o = world.Create("ExtraWordLetter", parent);
        SceneObject* textObj = world.Create("Text", &o->transform());
        auto* text = textObj->AddComponent<engine::TextMesh>();
        SceneObject* animObj = world.Create("TextAnim", &o->transform());
        auto* textAnim = animObj->AddComponent<engine::TextMesh>();
        // Both meshes share one look, so the flying letter matches the other in size and colour.
        for (engine::TextMesh* t : {text, textAnim}) {
            t->anchor = engine::TextAnchor::MiddleCenter;
            t->alignment = engine::TextAlignment::Center;
            t->characterSize = 0.4f;
            t->color = {0.23f, 0.16f, 0.1f, 1};
            t->sortingOrder = 40;
        }
        animObj->SetActive(false);
        auto* letter = o->AddComponent<SeperateLetterUI>();
        letter->text = text;
        letter->textAnim = textAnim;
        letter->xCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
        // Up first, then across: the letters lift off the board toward the button.
        letter->yCurve = AnimationCurve(std::vector<engine::Keyframe>{{0, 0, 0, 2.2f}, {1, 1, 0.1f, 0}});
        letter->fadeCurve = AnimationCurve::Linear(0, 1, 1, 0);
        o->AddComponent<ExtraWordLetterFade>();
        return o;
    });
}

// ---- list items and coins ------------------------------------------------------

std::shared_ptr<Prefab> MakeExtraWordListItemPrefab() {
    return Prefab::Make("ExtraWordItem", [](Transform* parent) {
        SceneObject* o = menus::Box("ExtraWordItem", parent, {700, 84});
        ui::Image* pill = SlicedImage(o, "art/word_pill.svg", 40);
        pill->SetColor({1, 1, 1, 0.85f});
        pill->SetRaycastTarget(false);
        menus::Label("Word", &o->transform(), "", 46, {640, 76}, {0, 2});
        return o;
    });
}

std::shared_ptr<Prefab> MakeExtraWordCoinPrefab(const ExtraWordsLook& look) {
    // The target is copied out, so the coin's path is fixed when the prefab is made; a later
    // change to `look` has no effect on it.
    const Vector2 to = look.coinTarget;
    // One controller is made here and captured by the prefab's lambda, so the coins share it
    // instead of building the clip again for each.
    auto controller = [to] {
        AnimationClip c("Fly", 0.8f);
        // A small lift, then a curve into the counter, shrinking as it lands.
        c.Track(AnimatedProperty::PositionX, AnimationCurve::EaseInOut(0.1f, 0, 0.8f, to.x));
        // Y rises to 60 in the first 0.2 s while X waits until 0.1 s, then both reach the target
        // together at 0.8 s. With the default look the coin ends at (-380, 860).
        c.Track(AnimatedProperty::PositionY,
                AnimationCurve({{0, 0, 0, 0}, {0.2f, 60, 0, 0}, {0.8f, to.y, 0, 0}}));
        ScaleTracks(c, "", AnimationCurve({{0, 0.2f, 0, 0}, {0.12f, 1.1f, 0, 0}, {0.8f, 0.6f, 0, 0}}));
        // The event sits on the clip's very last moment, so the coin has landed and shrunk to 0.6
        // when it fires.
        c.Event(0.8f, "EndedAnim");
        return engine::AnimatorController::States({std::move(c)});
    }();
    engine::Ref<SceneObject> base = look.coinBase;
    return Prefab::Make("ExtraWordCoin", [controller, base](Transform* parent) {
        SceneObject* o = menus::Box("ExtraWordCoin", parent, {90, 90});
        SceneObject* img = menus::Box("Image", &o->transform(), {90, 90});
        auto* coin = img->AddComponent<ui::Image>(Art::Coin);
        coin->SetPreserveAspect(true);
        coin->SetRaycastTarget(false);
        o->AddComponent<engine::Animator>()->SetController(controller);
        o->AddComponent<ExtraWordCoinAdder>()->coinBase = base;
        // Copies are shown by the payout; the template itself stays out of sight.
        o->SetActive(false);
        return o;
    });
}

// ---- the window ----------------------------------------------------------------

ExtraWordsWindow* BuildExtraWordsWindow(Transform* parent, const ExtraWordsLook& look) {
    // The root carries the window component, the clips and the scale, so the dimmer and the panel
    // open and close as one.
    SceneObject* root = menus::Fill("ExtraWordsWindow", parent);
    menus::Dimmer(&root->transform());
    ui::Image* panel = menus::Panel("Panel", &root->transform(), {900, 1320});
    Transform* p = &panel->transform();

    auto* w = root->AddComponent<ExtraWordsWindow>();
    w->title = menus::Label("Title", p, Strings::Get("extra.title"), 64, {760, 96}, {0, 560});
    w->desc1 = menus::Label("Desc1", p, "", 38, {780, 110}, {0, 450});
    w->desc2 = menus::Label("Desc2", p, "", 34, {780, 60}, {0, 375}, Palette::Orange);

    // The bonus: a coin and the amount paid for a full list.
    SceneObject* bonus = menus::Box("Bonus", p, {300, 90}, {0, 285});
    auto* coin =
        menus::Box("Coin", &bonus->transform(), {80, 80}, {70, 0})->AddComponent<ui::Image>(Art::Coin);
    coin->SetPreserveAspect(true);
    w->bonusCoinText =
        menus::Label("Amount", &bonus->transform(), "", 52, {160, 80}, {-50, 0}, Palette::Navy);

    // Progress toward the bonus inside the window: a track with a fill, shown only.
    SceneObject* bar = menus::Box("Progress", p, {720, 44}, {0, 200});
    SlicedImage(bar, Art::ProgressTrack, 20)->SetRaycastTarget(false);
    SceneObject* fillArea = menus::Fill("FillArea", &bar->transform());
    // The slider resizes `Fill` inside `FillArea`, so the area has to span the whole track for a
    // full value to reach its end.
    SceneObject* fill = menus::Fill("Fill", &fillArea->transform());
    SlicedImage(fill, Art::ProgressFill, 20)->SetRaycastTarget(false);
    auto* slider = bar->AddComponent<ui::Slider>();
    slider->fillRect = &ui::RequireRect(*fill);
    // The slider only displays: it takes no input, and without a transition it does not turn to a
    // disabled tint.
    slider->SetInteractable(false);
    slider->transition = ui::Transition::None;
    w->windowProgress = slider;

    // The words collected so far, newest at the bottom, scrolling when they do not fit.
    menus::ScrollList scrolling = menus::MakeScrollList(p, {760, 700}, {0, -210}, 760);
    scrolling.rows->padding = {30, 30, 20, 20};
    scrolling.rows->spacing = 10;
    w->listContent = scrolling.content;
    w->listItemPrefab = MakeExtraWordListItemPrefab();

    ui::Button* close = menus::IconButton("Close", p, Art::ButtonRed, Art::Close, 96, {-390, 600});
    // The listener holds a `Ref` and tests it, so a click that arrives after the window is
    // destroyed does nothing.
    engine::Ref<ExtraWordsWindow> self = w;
    close->onClick.AddListener([self] {
        if (self) self->Exit();
    });

    w->coinAdder = MakeExtraWordCoinPrefab(look);
    w->getExtraSound = engine::AudioClips::Get("extraWord");

    auto* anim = root->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(ShowClip());
    anim->AddClip(HideClip());
    // At zero width and height nothing shows, yet the root stays active, so its components can
    // still run and start the show clip.
    root->transform().SetLocalScale({0, 0, 1});  // at rest: closed
    return w;
}

// ---- the heads-up button -------------------------------------------------------

ExtraWordsButtonParts BuildExtraWordsButton(Transform* parent, Vector2 pos, float size) {
    ExtraWordsButtonParts parts;
    SceneObject* o = menus::Box("ExtraWordsButton", parent, {size, size}, pos);
    // This face image keeps its raycast target on while the ring, icon and badge images turn
    // theirs off, so the press lands on the button itself.
    SlicedImage(o, Art::ButtonGreen, 48);
    parts.button = o->AddComponent<ui::Button>();
    parts.button->transition = ui::Transition::Scale;

    // The ring fills up toward the next bonus.
    SceneObject* ringObj = menus::Box("Ring", &o->transform(), {size * 0.9f, size * 0.9f});
    parts.progress = ringObj->AddComponent<ui::Image>(Art::ProgressFill);
    parts.progress->SetType(ui::ImageType::Filled);
    parts.progress->SetFillMethod(ui::FillMethod::Radial360);
    parts.progress->SetFillOrigin(static_cast<int>(ui::Origin360::Top));
    // An amount of 0 draws none of the ring and 1 draws all of it, going round from the top.
    parts.progress->SetFillAmount(0);
    parts.progress->SetColor({1, 1, 1, 0.55f});
    parts.progress->SetRaycastTarget(false);

    auto* icon = menus::Box("Icon", &o->transform(), {size * 0.6f, size * 0.6f})
                     ->AddComponent<ui::Image>(kExtraWordsIcon);
    icon->SetPreserveAspect(true);
    icon->SetRaycastTarget(false);

    // The parts scale with `size`. At the default 150 the badge is 63 wide and centred 60 right
    // and up, so it reaches 91.5, past the button's edge at 75; the font size of the count is 36.
    SceneObject* badge =
        menus::Box("Badge", &o->transform(), {size * 0.42f, size * 0.42f}, {size * 0.4f, size * 0.4f});
    auto* badgeImg = badge->AddComponent<ui::Image>(Art::ButtonRed);
    badgeImg->SetType(ui::ImageType::Sliced);
    badgeImg->SetSliceBorder({48, 48, 48, 48});
    badgeImg->SetRaycastTarget(false);
    parts.count =
        menus::Label("Count", &badge->transform(), Strings::Number(0), static_cast<int>(size * 0.24f),
                     {size * 0.4f, size * 0.4f}, {}, Palette::White);

    auto* anim = o->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(BumpClip());
    return parts;
}

// The button may be null: the wiring that needs it is then skipped, while the progress image and
// the count are passed on as they are. Calling this twice for one button would add a second
// listener, and a click would then ask for the window twice.
void WireExtraWords(WordMaker& maker, ExtraWordsWindow& window, const ExtraWordsButtonParts& button) {
    maker.extraWordWindow = &window;
    if (button.button) maker.extraUiButton = &button.button->sceneObject();
    window.uiProgress = button.progress;
    window.foundCountTxt = button.count;
    maker.extraWordSeperateLetter = MakeExtraWordLetterPrefab();
    engine::Ref<WordMaker> m = &maker;
    if (button.button)
        button.button->onClick.AddListener([m] {
            if (m) m->ShowExtraWord();
        });
}

}  // namespace harfriz
