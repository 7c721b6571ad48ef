/*
 * Builds the tutorial's pieces as object trees in code and hands back pointers to them. The hand
 * and the instruction panel are returned inactive, so they stay unseen until other code activates
 * them; the help popup is not switched off here. WireTutorial stores the first two pointers in the
 * WordMaker, so those pieces have to be built before it is called.
 */
#include "scenes/TutorialTemplates.h"

#include "board/TutorialHand.h"
#include "board/TutorialHelp.h"
#include "board/WordMaker.h"
#include "engine/anim/Animation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"
#include "text/Strings.h"

namespace harfriz {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::SceneObject;
using engine::Transform;
namespace ui = engine::ui;
using menus::Art;
using menus::Palette;

namespace {

// Sets both the sprite's size and the fingertip offset, so the tip stays on the root when this
// changes.
constexpr float kHandSize = 1.6f;
// Where the fingertip lies in art/hand.svg, as a fraction of the picture from its centre
// (x right, y up): the picture is drawn this much the other way.
constexpr float kTipX = -0.18f, kTipY = 0.40f;

}  // namespace

SceneObject* MakeTutorialHand(Transform* parent) {
    engine::World& world = engine::Engine::Get().world();
    SceneObject* root = world.Create("TutorialHand", parent);
    SceneObject* pic = world.Create("Hand", &root->transform());
    // With the tip at (-0.18, 0.40) and a size of 1.6, the picture moves 0.288 right and 0.64
    // down, which puts the fingertip at the root's origin. Moving the root therefore moves the
    // point of the finger.
    pic->transform().SetLocalPosition({-kTipX * kHandSize, -kTipY * kHandSize, -0.5f});
    auto* sprite = pic->AddComponent<engine::SpriteRenderer>("art/hand.svg");
    sprite->size = {kHandSize, kHandSize};
    sprite->sortingOrder = 100;
    auto* hand = root->AddComponent<TutorialHand>();
    hand->visual = sprite;
    root->SetActive(false);
    return root;
}

SceneObject* BuildFirstTutorialPanel(Transform* canvasParent) {
    SceneObject* root = menus::Fill("FirstTutorial", canvasParent);
    menus::Dimmer(&root->transform());
    ui::Image* panel = menus::Panel("Panel", &root->transform(), {900, 760}, {0, -300});
    Transform* p = &panel->transform();
    menus::Label("Title", p, Strings::Get("tutorial.panelTitle"), 64, {700, 90}, {0, 280}, Palette::Teal);
    menus::Label("Text", p, Strings::Get("tutorial.panelText"), 44, {800, 400}, {0, 40})
        ->SetLineSpacing(1.2f);
    ui::Button* ok =
        menus::PillButton("Ok", p, Art::ButtonGreen, Strings::Get("button.ok"), {320, 120}, {0, -275});
    // The listener holds a Ref instead of the raw pointer and tests what get() gives, so a click
    // that finds no object does nothing. OK hides the sheet without destroying it.
    engine::Ref<SceneObject> self = root;
    ok->onClick.AddListener([self] {
        if (SceneObject* o = self.get()) o->SetActive(false);
    });
    root->SetActive(false);
    return root;
}

tutorial_help* BuildTutorialHelp(Transform* canvasParent) {
    SceneObject* host = menus::Fill("TutorialHelp", canvasParent);
    ui::Image* popup = menus::Panel("Help", &host->transform(), {760, 220}, {0, 620});
    popup->SetColor({1, 1, 1, 0.95f});
    menus::Label("Text", &popup->transform(), Strings::Get("tutorial.extraHelp"), 40, {680, 170});
    // The scale takes the whole 0.25 s to go from 1 to 0, while the alpha reaches 0 at 0.2 s, so
    // the popup has faded out before the shrinking ends.
    AnimationClip hide("HideHelp", 0.25f);
    AnimationCurve shrink = AnimationCurve::EaseInOut(0, 1, 0.25f, 0);
    hide.Track(AnimatedProperty::ScaleX, shrink).Track(AnimatedProperty::ScaleY, shrink);
    hide.Track(AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 1, 0.2f, 0));
    auto* anim = popup->sceneObject().AddComponent<engine::Animation>();
    // The clip must wait to be played, or the popup would begin to hide as soon as it appeared.
    anim->playAutomatically = false;
    anim->AddClip(std::move(hide));
    auto* help = host->AddComponent<tutorial_help>();
    help->help = &popup->sceneObject();
    return help;
}

void WireTutorial(WordMaker& maker, SceneObject* hand, SceneObject* firstTutorial) {
    maker.tutorialHand = hand;
    maker.firstTutorial = firstTutorial;
}

}  // namespace harfriz
