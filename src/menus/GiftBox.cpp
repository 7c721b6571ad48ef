/*
 * Builds a pressable gift box with the clips that open and hide it, and sets the icon and text of
 * the gift inside. The clips and SetGiftLook reach the parts by path, through root/Lid and
 * root/GiftRoot/Gift/Text, so the names used while building must stay in step with them. No clip
 * plays by itself; the owner of the box starts one by name.
 */
#include "menus/GiftBox.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/MenuStyle.h"

namespace harfriz::menus {

namespace ui = engine::ui;
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Keyframe;

namespace {

void Scale(AnimationClip& c, const std::string& path, AnimationCurve curve) {
    c.Track(path, AnimatedProperty::ScaleX, curve);
    c.Track(path, AnimatedProperty::ScaleY, std::move(curve));
}

// Each key has flat slopes, so the motion eases to a stop there and passes its final value only
// where a key asks for it.
AnimationCurve Keys(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    for (auto [t, v] : keys) c.AddKey(Keyframe{t, v, 0, 0});
    return c;
}

// The lid swells and pops away, then the gift grows past its size and settles.
std::shared_ptr<const AnimationClip> OpenGiftClip() {
    // Made on the first call and then shared by all boxes, which is why it is handed out as const.
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("OpenGift", 0.8f);
        Scale(*c, "root/Lid", Keys({{0, 1}, {0.15f, 1.15f}, {0.3f, 0}}));
        // Two keys 0.01 s apart act as a switch: the lid stays on until 0.29 s and goes off at 0.3
        // s, just as its scale reaches 0.
        c->Track("root/Lid", AnimatedProperty::Active, Keys({{0, 1}, {0.29f, 1}, {0.3f, 0}}));
        // The gift is switched on at 0.25 s, while its scale is still 0, so it grows from nothing
        // to 1.25 at 0.55 s and settles at 1.
        c->Track("root/GiftRoot", AnimatedProperty::Active, Keys({{0, 0}, {0.24f, 0}, {0.25f, 1}}));
        Scale(*c, "root/GiftRoot", Keys({{0, 0}, {0.25f, 0}, {0.55f, 1.25f}, {0.8f, 1}}));
        return c;
    }();
    return clip;
}

// The box shrinks and fades out of the way.
std::shared_ptr<const AnimationClip> HideGiftClip() {
    static const auto clip = [] {
        auto c = std::make_shared<AnimationClip>("HideGift", 0.35f);
        Scale(*c, "root", AnimationCurve::EaseInOut(0, 1, 0.35f, 0));
        // The fade ends at 0.3 s, a little before the shrinking does, so the smallest sizes are
        // not seen.
        c->Track("root", AnimatedProperty::GroupAlpha, AnimationCurve::Linear(0, 1, 0.3f, 0));
        return c;
    }();
    return clip;
}

}  // namespace

engine::SceneObject* BuildGiftBox(const std::string& name, engine::Transform* parent, float size,
                                  engine::Vector2 pos) {
    engine::SceneObject* box = Box(name, parent, {size, size}, pos);
    auto* face = box->AddComponent<ui::Image>(Art::Panel);  // the pressable area; invisible
    // The clear face still catches the pointer, while the images and the text above it give that
    // up so that presses reach the button.
    face->SetColor({1, 1, 1, 0});
    box->AddComponent<ui::Button>();
    auto* anim = box->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    anim->AddClip(OpenGiftClip());
    anim->AddClip(HideGiftClip());

    engine::SceneObject* root = Fill("root", &box->transform());
    auto* lid = Fill("Lid", &root->transform())->AddComponent<ui::Image>("art/icon_gift.svg");
    lid->SetPreserveAspect(true);
    lid->SetRaycastTarget(false);
    engine::SceneObject* giftRoot = Fill("GiftRoot", &root->transform());
    auto* gift = Box("Gift", &giftRoot->transform(), {size * 0.7f, size * 0.7f}, {0, size * 0.1f})
                     ->AddComponent<ui::Image>(Art::Coin);
    gift->SetPreserveAspect(true);
    gift->SetRaycastTarget(false);
    // All measures follow the box: a size of 320 gives an icon of about 224, a font size of 70
    // after the fraction is cut, and a caption centred 160 below the icon's middle.
    ui::Text* text = Label("Text", &gift->transform(), "", static_cast<int>(size * 0.22f),
                           {size, size * 0.3f}, {0, -size * 0.5f}, Palette::Navy);
    text->SetRaycastTarget(false);
    // Stays off until the opening clip switches it on.
    giftRoot->SetActive(false);
    return box;
}

bool SetGiftLook(engine::SceneObject& holder, const std::string& icon, const std::string& text) {
    // Works on any holder with this path, not just on a box built above. Both parts are found
    // before either is changed, so a failure returns false and leaves the old look whole.
    engine::Transform* giftT = holder.transform().Find("root/GiftRoot/Gift");
    ui::Image* gift = giftT ? giftT->sceneObject().GetComponent<ui::Image>() : nullptr;
    engine::Transform* textT = giftT ? giftT->Find("Text") : nullptr;
    ui::Text* label = textT ? textT->sceneObject().GetComponent<ui::Text>() : nullptr;
    if (!gift || !label) {
        engine::Log::Error("gift box '" + holder.name() + "' has no root/GiftRoot/Gift image with a Text");
        return false;
    }
    gift->SetSprite(icon);
    label->SetText(text);
    return true;
}

}  // namespace harfriz::menus
