// The chapter list window of the menu and the templates of its chapter and level rows.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "menus/ChapterWindow.h"
#include "menus/MenuStyle.h"
#include "menus/UILevelSlot.h"
#include "presentation/AudioButtons.h"
#include "scenes/MenuScene.h"
#include "text/Strings.h"

namespace harfriz {

namespace ui = engine::ui;
using engine::SceneObject;
using engine::Vector2;
using namespace menus;

namespace {

// Width of a chapter row and of the list's rows area. Level rows are 60 narrower, 800, which sets
// them in by 30 on each side once centred.
constexpr float kListWidth = 860;
constexpr engine::Color kChapterRow{0.204f, 0.714f, 0.643f, 0.6f};  // teal; the row sets the alpha
constexpr engine::Color kLevelRow{0.07f, 0.16f, 0.27f, 0.4f};       // deep navy

// The text does not take raycasts, so a tap on it reaches the button of the row behind it.
ui::Text* RowLabel(const char* name, engine::Transform* parent, const std::string& text, int size,
                   Vector2 box, Vector2 pos, engine::Color color, ui::TextAnchor align) {
    ui::Text* t = Label(name, parent, text, size, box, pos, color);
    t->SetAlignment(align);
    t->SetRaycastTarget(false);
    return t;
}

// A count beside its star icon: digits, so the alignment is meant as drawn (labels otherwise
// mirror it for left-to-right text).
ui::Text* CountLabel(const char* name, engine::Transform* parent, int size, Vector2 box, Vector2 pos,
                     engine::Color color) {
    ui::Text* t = RowLabel(name, parent, "", size, box, pos, color, ui::TextAnchor::MiddleLeft);
    t->SetWrapFromEnd(false);
    return t;
}

// Fits the art into a square without stretching it, and lets taps through like the labels.
ui::Image* Icon(const char* name, engine::Transform* parent, const char* art, float size, Vector2 pos) {
    auto* img = Box(name, parent, {size, size}, pos)->AddComponent<ui::Image>(art);
    img->SetPreserveAspect(true);
    img->SetRaycastTarget(false);
    return img;
}

// A row background that takes the row's click.
ui::Button* RowFace(SceneObject* row, engine::Color color) {
    // The image goes onto the row object itself, where both row builders fetch it again with
    // GetComponent for their slot. Slicing keeps the 48-unit corners unstretched at either row
    // size. The button has no transition of its own, so it leaves the look of the face to the
    // slot.
    auto* img = row->AddComponent<ui::Image>("art/row_chapter.svg");
    img->SetType(ui::ImageType::Sliced);
    img->SetSliceBorder({48, 48, 48, 48});
    img->SetColor(color);
    auto* b = row->AddComponent<ui::Button>();
    b->transition = ui::Transition::None;
    row->AddComponent<UIClickSound>();
    return b;
}

// The function given to Make builds one row under the parent it receives, wires the slot's fields
// to the parts and returns the row's root. Text that depends on the level starts empty.
std::shared_ptr<engine::Prefab> LevelRowPrefab() {
    return engine::Prefab::Make("LevelSlot", [](engine::Transform* parent) {
        SceneObject* row = Box("LevelSlot", parent, {kListWidth - 60, 124});
        ui::Button* b = RowFace(row, kLevelRow);
        auto* slot = row->AddComponent<UILevelSlot>();
        slot->image = row->GetComponent<ui::Image>();
        engine::Transform* r = &row->transform();
        // From the left: the star, the stars won, the level's time; the name on the right.
        slot->nameText =
            RowLabel("Name", r, "", 46, {400, 100}, {175, 0}, Palette::White, ui::TextAnchor::MiddleRight);
        slot->timeText =
            RowLabel("Time", r, "", 40, {150, 90}, {-95, 0}, Palette::Cream, ui::TextAnchor::MiddleCenter);
        Icon("StarIcon", r, Art::Star, 56, {-340, 0});
        slot->completedStarsText = CountLabel("Stars", r, 40, {120, 90}, {-240, 0}, Palette::White);
        // Covers the whole row, so it must not take raycasts, or it would swallow the row's taps.
        auto* mark = Fill("Current", r)->AddComponent<ui::Image>("art/current_mark.svg");
        mark->SetType(ui::ImageType::Sliced);
        mark->SetSliceBorder({40, 40, 40, 40});
        mark->SetRaycastTarget(false);
        slot->currentEffect = &mark->sceneObject();
        slot->lockObject = &Icon("Lock", r, "art/icon_lock.svg", 64, {330, 0})->sceneObject();
        // The listener keeps a reference and tests it before use, so a tap does nothing once the
        // slot is gone.
        engine::Ref<UILevelSlot> self = slot;
        b->onClick.AddListener([self] {
            if (self) self->Tap();
        });
        return row;
    });
}

// Built like the level row, but with the lock at the left. Across the 860 width the parts keep
// clear of each other: lock -392 to -308, star -280 to -220, count -205 to -85, name and range
// from -40 to 380.
std::shared_ptr<engine::Prefab> ChapterRowPrefab() {
    return engine::Prefab::Make("ChapterSlot", [](engine::Transform* parent) {
        SceneObject* row = Box("ChapterSlot", parent, {kListWidth, 170});
        ui::Button* b = RowFace(row, kChapterRow);
        auto* slot = row->AddComponent<UIChapterSlot>();
        slot->image = row->GetComponent<ui::Image>();
        engine::Transform* r = &row->transform();
        slot->nameText =
            RowLabel("Name", r, "", 52, {420, 80}, {170, 26}, Palette::White, ui::TextAnchor::MiddleRight);
        slot->rangeLevelText =
            RowLabel("Range", r, "", 38, {420, 60}, {170, -40}, Palette::Cream, ui::TextAnchor::MiddleRight);
        slot->lockObject = &Icon("Lock", r, "art/icon_lock.svg", 84, {-350, 0})->sceneObject();
        Icon("StarIcon", r, Art::Star, 60, {-250, 0});
        // White like the row's other texts: gold is lost on the lighter teal rows.
        slot->unLockStarsText = CountLabel("UnlockStars", r, 44, {120, 80}, {-145, 0}, Palette::White);
        engine::Ref<UIChapterSlot> self = slot;
        b->onClick.AddListener([self] {
            if (self) self->Tap();
        });
        return row;
    });
}

}  // namespace

// Assembles the window from the outside in: dimmer and panel, the totals, the scroll list, the row
// templates, and at the end the ChapterWindow component that ties them together. The caller gets a
// plain pointer to a component that belongs to the window's root object.
ChapterWindow* BuildChapterWindow(engine::Transform* windows, std::shared_ptr<SessionData> data) {
    // Lives until the function returns, so the creation of the objects and the setting of their
    // fields all fall within one build scope.
    engine::World::BuildScope scope(engine::Engine::Get().world());
    SceneObject* root = Fill("ChapterWindow", windows);
    Dimmer(&root->transform());
    ui::Image* panel = Panel("Panel", &root->transform(), {960, 1640}, {0, -20});
    engine::Transform* p = &panel->transform();
    root->AddComponent<engine::Animator>()->SetController(engine::AnimatorController::Window());

    Label("Title", p, Strings::Get("chapters.title"), 72, {600, 110}, {0, 710}, Palette::Teal);
    Icon("StarIcon", p, Art::Star, 72, {300, 600});
    ui::Text* stars = RowLabel("TotalStars", p, Strings::Number(0), 52, {160, 80}, {200, 600}, Palette::Navy,
                               ui::TextAnchor::MiddleCenter);
    ui::Text* score = RowLabel("TotalScore", p, "", 44, {420, 80}, {-170, 600}, Palette::Navy,
                               ui::TextAnchor::MiddleCenter);

    // The list is 1320 high and centred at -110, so its top edge is at 550, just under the totals,
    // whose boxes end at 560.
    menus::ScrollList scrolling = menus::MakeScrollList(p, {kListWidth + 40, 1320}, {0, -110}, kListWidth);
    SceneObject* content = scrolling.content;
    ui::VerticalLayout* list = scrolling.rows;
    list->padding = {20, 20, 16, 16};
    list->spacing = 14;
    // Rows keep their own widths, 860 for chapters and 800 for levels, and are centred; letting
    // the layout set the width would lose that difference.
    list->controlChildWidth = false;
    list->rowAlignment = ui::RowAlignment::Center;
    scrolling.scroll->scrollSensitivity = 80;

    // The hidden templates live in the list itself, as a scene editor would keep them.
    UILevelSlot* levelTemplate =
        LevelRowPrefab()->Instantiate(&content->transform())->GetComponent<UILevelSlot>();
    levelTemplate->sceneObject().SetActive(false);
    levelTemplate->sessionData = data;
    UIChapterSlot* chapterTemplate =
        ChapterRowPrefab()->Instantiate(&content->transform())->GetComponent<UIChapterSlot>();
    chapterTemplate->sessionData = data;
    chapterTemplate->levelSlotSample = levelTemplate;

    auto* w = root->AddComponent<ChapterWindow>();
    // Despite the field's name this is the chapter row's template; the level row's template is
    // reached through it.
    w->levelSlotSample = chapterTemplate;
    w->slotsContainer = content;
    w->totalStars = stars;
    w->totalScore = score;
    // The pointer is moved only here, after both templates have taken their copies; `data` is
    // empty from this line on.
    w->SessionData = std::move(data);

    ui::Button* close = IconButton("Close", p, Art::ButtonRed, Art::Close, 100, {-400, 720});
    close->sceneObject().AddComponent<UIClickSound>();
    engine::Ref<ChapterWindow> self = w;
    close->onClick.AddListener([self] {
        if (self) self->Hide();
    });
    return w;
}

}  // namespace harfriz
