/*
 * Builds the plain UI pieces that the windows and pages are put together from. Box and Fill create
 * the bare rectangles, and the other builders add images, text, buttons or scrolling on top of
 * them. Some child names are part of the contract: "Panel" and "Text" are looked up again by name
 * after building. Nothing here attaches a click action; callers do that with the returned objects.
 */
#include "menus/MenuStyle.h"

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shortcut.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "presentation/Farsi.h"

namespace harfriz::menus {

using engine::Vector2;
namespace ui = engine::ui;

ui::Canvas* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent) {
    engine::SceneObject* o = ui::CreateUiObject(name, parent);
    auto* c = o->AddComponent<ui::Canvas>();
    // Sizes throughout these builders are in units of this resolution, so changing it rescales
    // every layout.
    c->SetReferenceResolution({1080, 1920});
    c->SetMatchWidthOrHeight(0.5f);
    // Layouts are made 1080 units wide: a tall phone keeps all of that width.
    c->SetWidthFitsNarrowScreens(true);
    c->SetSortingOrder(sortingOrder);
    // The keys step through the widgets as Persian is read.
    ui::EventSystem::focusOptions().rightToLeft = true;
    return c;
}

engine::SceneObject* Box(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 pos) {
    engine::SceneObject* o = ui::CreateUiObject(name, parent);
    // Only size and position are set; the anchors stay as created, and a caller that needs others
    // changes them afterwards, as MakeScrollList does.
    auto& r = ui::RequireRect(*o);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return o;
}

engine::SceneObject* Fill(const std::string& name, engine::Transform* parent) {
    engine::SceneObject* o = ui::CreateUiObject(name, parent);
    ui::RequireRect(*o).Stretch();
    return o;
}

ScrollList MakeScrollList(engine::Transform* parent, Vector2 size, Vector2 pos, float contentWidth) {
    engine::SceneObject* view = Box("List", parent, size, pos);
    view->AddComponent<ui::Image>()->SetColor({0.184f, 0.294f, 0.408f, 0.06f});
    // Clips the rows that lie outside the view, which would otherwise show above and below the
    // list.
    view->AddComponent<ui::RectMask>();
    engine::SceneObject* content = Box("Content", &view->transform(), {contentWidth, 0});
    auto& cr = ui::RequireRect(*content);
    // Anchored along the view's top edge with the pivot at its own top, the content grows downward
    // as rows are added and the first row stays at the top.
    cr.SetAnchors({0, 1}, {1, 1});
    cr.SetPivot({0.5f, 1});
    cr.SetSizeDelta({0, 0});
    cr.SetAnchoredPosition({0, 0});
    auto* rows = content->AddComponent<ui::VerticalLayout>();
    // The content starts with no height; the layout sets it from the rows, which gives the scroll
    // rect its range.
    rows->fitHeight = true;
    auto* scroll = view->AddComponent<ui::ScrollRect>();
    scroll->content = &cr;
    return {view, content, rows, scroll};
}

ui::Image* Panel(const std::string& name, engine::Transform* parent, Vector2 size, Vector2 pos) {
    auto* img = Box(name, parent, size, pos)->AddComponent<ui::Image>(Art::Panel);
    img->SetType(ui::ImageType::Sliced);
    // The border keeps the rounded corners at their own size while the middle stretches, so one
    // image serves panels of many sizes.
    img->SetSliceBorder({64, 64, 64, 64});
    return img;
}

ui::Image* Dimmer(engine::Transform* parent) {
    // Past its canvas on every side: on a wide window a canvas is the centred column, and the
    // sides beside it are dimmed too.
    constexpr float kPast = 20000;
    engine::SceneObject* o = ui::CreateUiObject("Dim", parent);
    // Negative insets push each edge outward, here 20000 units past the parent.
    ui::RequireRect(*o).Stretch(-kPast, -kPast, -kPast, -kPast);
    auto* img = o->AddComponent<ui::Image>();
    img->SetColor(Palette::Dim);
    return img;
}

engine::SceneObject* WindowRoot(const std::string& name, engine::Transform* parent, Vector2 panelSize) {
    engine::SceneObject* root = Fill(name, parent);
    // The dimmer is created before the panel so that it lies behind it and darkens only what is
    // under the window.
    Dimmer(&root->transform());
    // BuildWindowShell finds this child by the name "Panel"; under another name the shell's panel
    // would be null.
    Panel("Panel", &root->transform(), panelSize);
    root->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Window());
    return root;
}

ui::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                Vector2 size, Vector2 pos, engine::Color color) {
    // Shaping happens here, so callers pass logical text; text that was already shaped would be
    // shaped twice.
    auto* t = Box(name, parent, size, pos)->AddComponent<ui::Text>(Farsi::ToFarsi(text));
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    // Shaped Persian is in visual order: a wrapped line's start is at the string's end.
    t->SetWrapFromEnd(true);
    // Long messages shrink to fit rather than run out of their panel.
    t->SetResizeTextForBestFit(true);
    // The division is between integers: a size of 45 may shrink to 22.
    t->SetResizeTextMinSize(fontSize / 2);
    t->SetResizeTextMaxSize(fontSize);
    return t;
}

ui::Button* PillButton(const std::string& name, engine::Transform* parent, const std::string& sprite,
                       const std::string& caption, Vector2 size, Vector2 pos) {
    engine::SceneObject* o = Box(name, parent, size, pos);
    auto* img = o->AddComponent<ui::Image>(sprite);
    img->SetType(ui::ImageType::Sliced);
    img->SetSliceBorder({48, 48, 48, 48});
    auto* b = o->AddComponent<ui::Button>();
    b->transition = ui::Transition::Scale;
    // The caption scales with the button: a height of 120 gives a font size of 50 (50.4 cut down).
    // Its box is 40 narrower and 16 lower than the face, which keeps long text off the rounded
    // ends. Caption finds the label by the name "Text".
    Label("Text", &o->transform(), caption, static_cast<int>(size.y * 0.42f), {size.x - 40, size.y - 16},
          {0, 4}, Palette::White);
    return b;
}

ui::Text* Caption(ui::Button* button) {
    // A null button gives null, and so does one without a "Text" child such as an IconButton, so
    // callers check the result.
    if (!button) return nullptr;
    engine::Transform* t = button->transform().Find("Text");
    return t ? t->sceneObject().GetComponent<ui::Text>() : nullptr;
}

ui::Button* IconButton(const std::string& name, engine::Transform* parent, const std::string& face,
                       const std::string& icon, float size, Vector2 pos) {
    engine::SceneObject* o = Box(name, parent, {size, size}, pos);
    auto* img = o->AddComponent<ui::Image>(face);
    img->SetType(ui::ImageType::Sliced);
    img->SetSliceBorder({48, 48, 48, 48});
    auto* b = o->AddComponent<ui::Button>();
    b->transition = ui::Transition::Scale;
    // The glyph takes 62% of the face: 62 units on a button of 100.
    auto* glyph = Box("Icon", &o->transform(), {size * 0.62f, size * 0.62f})->AddComponent<ui::Image>(icon);
    // The glyph lets the pointer through, so presses land on the face that carries the button.
    glyph->SetRaycastTarget(false);
    glyph->SetPreserveAspect(true);
    // The paths are compared by their text, so every button built with the close icon gets the
    // shortcut, whatever its name or face.
    if (icon == Art::Close) {
        // A close button is its window's way back: Escape and the pad's B press it.
        auto* back = o->AddComponent<ui::Shortcut>();
        back->key = engine::Key::Escape;
        back->pad = engine::PadButton::B;
    }
    return b;
}

}  // namespace harfriz::menus
