/*
 * Builds the game board's templates in code: short animation clips, and prefabs whose object trees
 * those clips move. Small helpers create the children, texts, sprites and curves; the clip
 * functions then address the children by path, such as "Body/Selected", so a child renamed in a
 * template must be renamed in its clips too. Clips and the slot template sit in function-local
 * statics and are shared between instances. Two behaviours finish the work while the game runs:
 * RowBacking::Match refits a row's pills to its slots, and TileLook::LateUpdate applies the
 * player's contrast and shape-mark settings.
 */
#include "scenes/GameLook.h"

#include <utility>
#include <vector>

#include "board/CurrentWordShower.h"
#include "board/SeperateLetterUI.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "engine/anim/Animation.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/Engine.h"
#include "presentation/Access.h"

namespace harfriz::look {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Color;
using engine::Keyframe;
using engine::Prefab;
using engine::SceneObject;
using engine::SpriteRenderer;
using engine::TextMesh;
using engine::Transform;
using engine::Vector2;

namespace {

// Art of the scene (paths under assets/).
constexpr const char* kTile = "art/tile.svg";
constexpr const char* kTileSelected = "art/tile_selected.svg";
constexpr const char* kTileWrong = "art/tile_wrong.svg";
constexpr const char* kSlot = "art/slot_answer.svg";
constexpr const char* kRowBack = "art/pill_back.svg";
constexpr const char* kRowHighlight = "art/pill_highlight.svg";
constexpr const char* kRowFound = "art/pill_found.svg";
constexpr const char* kWordPill = "art/word_pill.svg";
constexpr const char* kCursor = "art/tile_cursor.svg";
// The two contrast tiles are not used by the templates; TileLook::LateUpdate swaps them in while
// the setting is on.
constexpr const char* kTileContrast = "art/tile_contrast.svg";
constexpr const char* kTileSelectedContrast = "art/tile_selected_contrast.svg";
constexpr const char* kMarkSelected = "art/mark_selected.svg";
constexpr const char* kMarkWrong = "art/mark_wrong.svg";
constexpr const char* kMarkReadable = "art/mark_readable.svg";
constexpr const char* kMarkFound = "art/mark_found.svg";

// Board letters sit a little above the tile's centre: the tile's face is its upper part.
constexpr float kFaceLift = 0.07f;
// Sizes the pills in AnswerRowPrefab and also places the marks in RowBacking::Match, so both
// follow a change here.
constexpr float kRowHeight = 0.72f;
// Drawn size of a slot; AnswerRowPrefab hands it on to RowBacking::slotSize, so the computed pill
// width agrees with the art.
constexpr float kSlotSize = 0.6f;

// The parent must not be null. The name becomes a segment of the paths the clips use.
SceneObject* Child(SceneObject* parent, const char* name) {
    return engine::Engine::Get().world().Create(name, &parent->transform());
}

TextMesh* AddText(SceneObject* o, float characterSize, Color color, int order) {
    auto* t = o->AddComponent<TextMesh>();
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->alignment = engine::TextAlignment::Center;
    t->characterSize = characterSize;
    t->color = color;
    t->sortingOrder = order;
    return t;
}

SpriteRenderer* AddSprite(SceneObject* o, const char* sprite, Vector2 size, int order,
                          Color color = Colors::White) {
    auto* s = o->AddComponent<SpriteRenderer>(sprite);
    s->size = size;
    s->sortingOrder = order;
    s->color = color;
    return s;
}

// A pill drawn nine-sliced from 400 x 104 art, its round ends as high as the pill. The
// borders stop short of the middle so that the middle band keeps some height: corners that
// meet leave nothing to stretch there, and rounding can open a seam.
SpriteRenderer* AddPill(SceneObject* o, const char* sprite, Vector2 size, int order) {
    SpriteRenderer* s = AddSprite(o, sprite, size, order);
    s->drawMode = engine::SpriteDrawMode::Sliced;
    s->border = {48, 44, 48, 44};
    // Makes the art's 104 pixels exactly as high as the pill: for a row of 0.72 units, about 144
    // pixels per unit. The height must not be zero, and changing it later means working this out
    // again. The width plays no part, so a pill may start at width 0 and be stretched afterwards.
    s->pixelsPerUnit = 104 / size.y;
    return s;
}

// Straight segments between the given (time, value) points.
AnimationCurve Lines(std::initializer_list<std::pair<float, float>> points) {
    // Copied because an initializer_list has no indexing, and the slopes need both neighbours of a
    // point.
    std::vector<std::pair<float, float>> p(points);
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < p.size(); ++i) {
        float in = 0, out = 0;
        // The first point has no incoming slope and the last no outgoing one; both stay 0. The
        // time check also keeps two points at the same time from dividing by zero. For the shake's
        // points (0, 0), (0.05, 0.12), (0.13, -0.12), the middle key gets 0.12 / 0.05 = 2.4 in and
        // -0.24 / 0.08 = -3 out, a sharp corner.
        if (i > 0 && p[i].first > p[i - 1].first)
            in = (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first);
        if (i + 1 < p.size() && p[i + 1].first > p[i].first)
            out = (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first);
        keys.push_back({p[i].first, p[i].second, in, out});
    }
    return AnimationCurve(std::move(keys));
}

// Eased (flat-keyed) moves between the given points.
AnimationCurve Eased(std::initializer_list<std::pair<float, float>> points) {
    // Flat keys make the value come to rest at each point. Callers give two points with the same
    // time where they want a switch instead of a move, as the Active tracks do.
    AnimationCurve c;
    for (auto [t, v] : points) c.AddFlatKey(t, v);
    return c;
}

// One curve drives both axes, so the part keeps its proportions.
void Scale(AnimationClip& clip, const std::string& path, const AnimationCurve& curve) {
    clip.Track(path, AnimatedProperty::ScaleX, curve);
    clip.Track(path, AnimatedProperty::ScaleY, curve);
}

// Leaves alpha without a track, so a tint and a Fade on the same path do not compete.
void Tint(AnimationClip& clip, const std::string& path, Color from, Color to, float t0, float t1) {
    clip.Track(path, AnimatedProperty::ColorR, AnimationCurve::EaseInOut(t0, from.r, t1, to.r));
    clip.Track(path, AnimatedProperty::ColorG, AnimationCurve::EaseInOut(t0, from.g, t1, to.g));
    clip.Track(path, AnimatedProperty::ColorB, AnimationCurve::EaseInOut(t0, from.b, t1, to.b));
}

void Fade(AnimationClip& clip, const std::string& path, AnimationCurve curve) {
    clip.Track(path, AnimatedProperty::ColorA, std::move(curve));
}

// Takes any callable without arguments that returns a clip. TileWrongClip has to be wrapped in a
// lambda, since its default argument is lost when the function is passed as a value.
template <class F>
std::shared_ptr<const AnimationClip> Shared(F make) {
    return std::make_shared<const AnimationClip>(make());
}

}  // namespace

// ---- clips ---------------------------------------------------------------------

AnimationClip TileSelectedClip() {
    // The tile lifts a little and warms to amber.
    AnimationClip c("WordCellSeleced", 0.12f);
    // The end pose, scale 1.1 and lift 0.06, is where TileUnselectedClip and TileWrongClip begin.
    // Change the three together or the tile jumps between clips.
    Scale(c, "Body", Eased({{0, 1}, {0.12f, 1.1f}}));
    c.Track("Body", AnimatedProperty::PositionY, Eased({{0, 0}, {0.12f, 0.06f}}));
    // The overlay is built inactive, so it has to be switched on from the first moment for the
    // fade below to be seen.
    c.Track("Body/Selected", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.12f, 1));
    Fade(c, "Body/Selected", Eased({{0, 0}, {0.08f, 1}}));
    return c;
}

AnimationClip TileUnselectedClip() {
    AnimationClip c("WordCellUnSeleced", 0.15f);
    Scale(c, "Body", Eased({{0, 1.1f}, {0.15f, 1}}));
    c.Track("Body", AnimatedProperty::PositionY, Eased({{0, 0.06f}, {0.15f, 0}}));
    Fade(c, "Body/Selected", Eased({{0, 1}, {0.15f, 0}}));
    // Overlays at rest are switched off rather than drawn fully transparent.
    c.Track("Body/Selected", AnimatedProperty::Active, Eased({{0, 1}, {0.15f, 1}, {0.15f, 0}}));
    return c;
}

AnimationClip TileHintClip() {
    // A pulse, then the tile stays mint; the tile turns it white again when its cell loses
    // the mark.
    AnimationClip c("WordCellHint", 0.5f);
    Scale(c, "Body", Eased({{0, 1}, {0.18f, 1.22f}, {0.5f, 1}}));
    // Colours the background itself and not an overlay, and has no way back: the last key leaves
    // it at the hint colour. The tint is done at 0.25, while the pulse is still settling.
    Tint(c, "Body/Bg", Colors::White, Colors::Hint, 0, 0.25f);
    return c;
}

AnimationClip TileWrongClip(bool shake) {
    // A short head shake on a red tile that fades back to the tile's own colour; with
    // reduced motion the tile only turns red (and shows its cross with shape marks).
    AnimationClip c(shake ? "WordCellWrong" : WordCellAnimated::kWrongStillClip, 0.5f);
    if (shake)
        c.Track("Body", AnimatedProperty::PositionX,
                Lines({{0, 0},
                       {0.05f, 0.12f},
                       {0.13f, -0.12f},
                       {0.21f, 0.09f},
                       {0.29f, -0.06f},
                       {0.36f, 0.03f},
                       {0.42f, 0}}));
    // Brings the tile down from the selected pose. This runs with or without the shake, so both
    // variants end at rest.
    c.Track("Body", AnimatedProperty::PositionY, Eased({{0, 0.06f}, {0.1f, 0}}));
    Scale(c, "Body", Eased({{0, 1.1f}, {0.12f, 1}}));
    // The selected overlay goes at once instead of fading, so amber does not show through the red
    // while that fades.
    Fade(c, "Body/Selected", AnimationCurve::Constant(0, 0.5f, 0));
    c.Track("Body/Selected", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.5f, 0));
    // Full red until 0.3, then out by 0.5, the moment the next track switches the overlay off.
    Fade(c, "Body/Wrong", Eased({{0, 1}, {0.3f, 1}, {0.5f, 0}}));
    c.Track("Body/Wrong", AnimatedProperty::Active, Eased({{0, 1}, {0.5f, 1}, {0.5f, 0}}));
    return c;
}

AnimationClip SlotHintClip() {
    // The light shows the slot's letter in the hint colour; it stays shown.
    AnimationClip c("WordCellHint", 0.4f);
    c.Track("Text", AnimatedProperty::Active, AnimationCurve::Constant(0, 0.4f, 1));
    // The letter shrinks into place from 1.8 while the slot swells to 1.15 and back; both come to
    // rest at 0.4.
    Scale(c, "Text", Eased({{0, 1.8f}, {0.4f, 1}}));
    Scale(c, "Slot", Eased({{0, 1}, {0.15f, 1.15f}, {0.4f, 1}}));
    return c;
}

AnimationClip AnswerTrueClip() {
    // The letters land after one second; then the row turns into the whole word on a pill.
    AnimationClip c("WordAnswerTrue", 1.3f);
    // The paired keys at 1.0 here and on the next track swap the two views at the same instant, so
    // the row is not left blank and the views do not overlap.
    c.Track("SeperateView", AnimatedProperty::Active, Eased({{0, 1}, {1.0f, 1}, {1.0f, 0}}));
    c.Track("CompleteView", AnimatedProperty::Active, Eased({{0, 0}, {1.0f, 0}, {1.0f, 1}}));
    // Held at 0.7 while the view is still hidden, so the pop to 1.12 starts as it appears.
    Scale(c, "CompleteView", Eased({{0, 0.7f}, {1.0f, 0.7f}, {1.15f, 1.12f}, {1.3f, 1}}));
    return c;
}

// ---- templates -------------------------------------------------------------------

std::shared_ptr<Prefab> CellPrefab() {
    return Prefab::Make("WordCell", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("WordCell", parent);
        TextMesh* t = AddText(o, 0.8f, Colors::Ink, 0);
        t->SetEnabled(false);  // the tile draws the letter
        o->AddComponent<WordCell>()->textMesh = t;
        return o;
    });
}

std::shared_ptr<Prefab> TilePrefab() {
    // Built on the first call and then shared by the tiles. Being static, the list can be read in
    // the lambda below without a capture and outlives this call.
    static const std::vector<std::shared_ptr<const AnimationClip>> clips = {
        Shared(TileSelectedClip), Shared(TileUnselectedClip), Shared(TileHintClip),
        Shared([] { return TileWrongClip(true); }), Shared([] { return TileWrongClip(false); })};
    return Prefab::Make("WordCellAnimated", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("WordCellAnimated", parent);
        SceneObject* body = Child(o, "Body");
        // A tile's layers take orders 11 to 15: background, selected, wrong, then marks and
        // letter. The keyboard cursor is at 16 and the answer rows start at 20, so a layer added
        // here must stay below those.
        auto* bg = AddSprite(Child(body, "Bg"), kTile, {0.98f, 0.98f}, Order::Tile + 1);
        SceneObject* selected = Child(body, "Selected");
        SpriteRenderer* selectedArt =
            AddSprite(selected, kTileSelected, {0.98f, 0.98f}, Order::Tile + 2, {1, 1, 1, 0});
        // Starts switched off and with alpha 0, the state TileUnselectedClip returns it to.
        selected->SetActive(false);
        SceneObject* wrong = Child(body, "Wrong");
        AddSprite(wrong, kTileWrong, {0.98f, 0.98f}, Order::Tile + 3, {1, 1, 1, 0});
        wrong->SetActive(false);
        // The shape marks ride on the overlays, so they come and go with them.
        SpriteRenderer* selectedMark =
            AddSprite(Child(selected, "Mark"), kMarkSelected, {1.02f, 1.02f}, Order::Tile + 4);
        SceneObject* wrongMarkObj = Child(wrong, "Mark");
        // In the upper right corner, clear of the letter's centre: the mark reaches 0.3 + 0.21 =
        // 0.51, just past the tile's edge at 0.49.
        wrongMarkObj->transform().SetLocalPosition({0.3f, 0.3f, 0});
        SpriteRenderer* wrongMark = AddSprite(wrongMarkObj, kMarkWrong, {0.42f, 0.42f}, Order::Tile + 5);
        SceneObject* shadowObj = Child(body, "Shadow");
        // The same letter 0.035 lower and one order behind, so its light edge shows beneath the
        // dark one.
        shadowObj->transform().SetLocalPosition({0, kFaceLift - 0.035f, 0});
        TextMesh* shadow = AddText(shadowObj, 0.74f, Colors::Emboss, Order::Tile + 4);
        SceneObject* textObj = Child(body, "Text");
        textObj->transform().SetLocalPosition({0, kFaceLift, 0});
        TextMesh* text = AddText(textObj, 0.74f, Colors::Ink, Order::Tile + 5);

        auto* anim = o->AddComponent<engine::Animation>();
        // The clips answer events in play; none should run just because the tile was created.
        anim->playAutomatically = false;
        for (const auto& c : clips) anim->AddClip(c);

        auto* tile = o->AddComponent<WordCellAnimated>();
        tile->textMesh = text;
        tile->shadow = shadow;
        // One background layer serves as both: every layer drawn costs a software renderer
        // its whole area, and the tile's own art already carries its edge and shadow.
        tile->bg = bg;
        tile->bgBack = bg;
        // The colour TileHintClip ends on; keep the two the same.
        tile->helpedColor = Colors::Hint;
        tile->anim = anim;

        auto* dress = o->AddComponent<TileLook>();
        dress->tile = tile;
        dress->bg = bg;
        dress->selected = selectedArt;
        dress->text = text;
        dress->shadow = shadow;
        // TileLook switches these renderers by the setting alone. A mark is seen when the setting
        // is on and its parent overlay is active.
        dress->marks = {selectedMark, wrongMark};
        return o;
    });
}

std::shared_ptr<Prefab> AnswerSlotPrefab() {
    static const auto hint = Shared(SlotHintClip);
    return Prefab::Make("SeperateLetterUI", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("SeperateLetterUI", parent);
        AddSprite(Child(o, "Slot"), kSlot, {kSlotSize, kSlotSize}, Order::Row + 2);
        // Wears the hint colour because this is the text SlotHintClip reveals. The travelling
        // letter is a separate mesh in ink, one order above, and starts hidden.
        TextMesh* text = AddText(Child(o, "Text"), 0.52f, Colors::HintLetter, Order::Row + 3);
        SceneObject* animObj = Child(o, "TextAnim");
        TextMesh* textAnim = AddText(animObj, 0.52f, Colors::Ink, Order::Row + 4);
        animObj->SetActive(false);

        auto* anim = o->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->AddClip(hint);

        auto* slot = o->AddComponent<SeperateLetterUI>();
        slot->text = text;
        slot->textAnim = textAnim;
        // Across quickly and up in an arc: the letter leaves the board, rises, then settles.
        slot->xCurve =
            AnimationCurve(std::vector<Keyframe>{{0, 0, 0, 0.6f}, {0.55f, 0.85f, 1.2f, 1.2f}, {1, 1, 0, 0}});
        // Passes the end value, 1.06 at 0.6 and still rising, then comes back to 1: this overshoot
        // is the top of the arc.
        slot->yCurve =
            AnimationCurve(std::vector<Keyframe>{{0, 0, 0, 2.6f}, {0.6f, 1.06f, 0.4f, 0.4f}, {1, 1, 0, 0}});
        // The letter stays opaque for the whole flight.
        slot->fadeCurve = AnimationCurve::Constant(0, 1, 1);
        return o;
    });
}

std::shared_ptr<Prefab> AnswerRowPrefab(RowOptions options) {
    static const auto clip = Shared(AnswerTrueClip);
    // One slot template serves the row templates whatever their options, as the letter spacing is
    // applied by the row.
    static const auto slotPrefab = AnswerSlotPrefab();
    // The options are captured by copy, because the parameter is gone once this function returns.
    return Prefab::Make("WordAnswerPack", [options](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("WordAnswerPack", parent);
        SceneObject* sep = Child(o, "SeperateView");
        // The width of 1 is provisional here and for the other two pills; RowBacking::Match sets
        // the real one.
        SpriteRenderer* back = AddPill(Child(sep, "Back"), kRowBack, {1, kRowHeight}, Order::Row);
        SpriteRenderer* round =
            AddPill(Child(sep, "BgRound"), kRowHighlight, {1, kRowHeight}, Order::Row + 1);
        round->sceneObject().SetActive(false);
        // A child of the highlight, so it disappears with it and needs no switching of its own
        // when the row stops being readable.
        SpriteRenderer* readableMark =
            AddSprite(Child(&round->sceneObject(), "Mark"), kMarkReadable, {0.34f, 0.34f}, Order::Row + 5);

        SceneObject* done = Child(o, "CompleteView");
        SpriteRenderer* complete =
            AddPill(Child(done, "BgComplete"), kRowFound, {1, kRowHeight}, Order::Row + 1);
        SceneObject* shadowObj = Child(done, "CompleteWordShadow");
        // Relative to the word at height 0.02, the shadow lies 0.02 to the right and 0.03 down.
        shadowObj->transform().SetLocalPosition({0.02f, 0.02f - 0.03f, 0});
        TextMesh* shadow = AddText(shadowObj, 0.56f, Colors::InkShadow, Order::Row + 3);
        SceneObject* wordObj = Child(done, "CompleteWord");
        wordObj->transform().SetLocalPosition({0, 0.02f, 0});
        TextMesh* word = AddText(wordObj, 0.56f, Colors::White, Order::Row + 4);
        SpriteRenderer* foundMark =
            AddSprite(Child(done, "Mark"), kMarkFound, {0.34f, 0.34f}, Order::Row + 5);

        auto* anim = o->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->AddClip(clip);

        auto* row = o->AddComponent<WordAnswerPack>();
        row->seperateLetterPrefab = slotPrefab;
        // RowBacking::Match reads this value back from the row to work out the pill width.
        row->seprateLetterSpaces = options.letterSpacing;
        row->bgRound = round;
        row->bgComplete = complete;
        row->completeWord = word;
        row->completeWordShadow = shadow;
        row->seperateView = sep;
        row->completeView = done;

        auto* backing = o->AddComponent<RowBacking>();
        backing->row = row;
        backing->back = back;
        backing->highlight = round;
        backing->complete = complete;
        backing->readableMark = readableMark;
        backing->foundMark = foundMark;
        backing->slotSize = kSlotSize;
        return o;
    });
}

std::shared_ptr<Prefab> CurrentWordPrefab() {
    return Prefab::Make("CurrentWordShower", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("CurrentWordShower", parent);
        SpriteRenderer* bg =
            AddPill(Child(o, "Bg"), kWordPill, {0, Layout::CurrentWordHeight}, Order::CurrentWord);
        bg->size.x = 0;
        SceneObject* shadowObj = Child(o, "Shadow");
        shadowObj->transform().SetLocalPosition({0.03f, -0.05f, 0});
        TextMesh* shadow = AddText(shadowObj, 0.8f, Colors::InkShadow, Order::CurrentWord + 1);
        TextMesh* text = AddText(Child(o, "Text"), 0.8f, Colors::Ink, Order::CurrentWord + 2);
        auto* shower = o->AddComponent<CurrentWordShower>();
        shower->text = text;
        shower->shadow = shadow;
        shower->bg = bg;
        return o;
    });
}

SceneObject* MakeCursorMark() {
    SceneObject* o = engine::Engine::Get().world().Create("BoardCursor");
    // The ring extends 0.07 beyond a 0.98 tile on each side and is drawn above the tile's layers
    // but below the answer rows.
    AddSprite(o, kCursor, {1.12f, 1.12f}, Order::Tile + 6);
    o->SetActive(false);
    return o;
}

// Runs at the start and again each frame, so it follows letters added to the row and the highlight
// going on or off, and replaces a width the row has set itself.
void RowBacking::Match() {
    // The row, its backing and its highlight are required; the completed pill and the marks may be
    // missing.
    WordAnswerPack* r = row.get();
    if (!r || !back || !highlight) return;
    const float n = static_cast<float>(r->letters.size());
    // From the first slot's centre to the last, plus one slot and both margins: four letters at
    // 0.66 give 1.98 + 0.6 + 0.3 = 2.88. An empty row is handled apart, since n - 1 would be -1
    // and leave a stub 0.24 wide.
    const float width = n > 0 ? r->seprateLetterSpaces * (n - 1) + slotSize + 2 * margin : 0;
    // Changes the width alone; the height must stay the one AddPill scaled the art for.
    for (engine::SpriteRenderer* s : {back.get(), highlight.get(), complete.get()})
        if (s) s->size.x = width;
    // Asks for the highlight's own switch, not whether it is visible, so hiding the whole
    // SeperateView does not turn the backing on.
    back->sceneObject().SetActive(!highlight->sceneObject().activeSelf());
    // The marks sit on the row's leading (right) end, half over the pill's corner.
    const bool marks = Access::ShapeMarks();
    for (engine::SpriteRenderer* m : {readableMark.get(), foundMark.get()}) {
        if (!m) continue;
        m->SetEnabled(marks);
        // For the row 2.88 wide this is (1.44, 0.30).
        m->transform().SetLocalPosition({width / 2, kRowHeight / 2 - 0.06f, 0});
    }
}

// Checked each frame, so a setting changed during play reaches tiles already on the board.
void TileLook::LateUpdate() {
    const bool contrast = Access::HighContrast(), marked = Access::ShapeMarks();
    // Art is swapped on a change alone. The flag starts false, matching the ordinary art the
    // template is built with, so a tile created under high contrast is redressed on its first
    // pass.
    if (contrast != contrast_) {
        contrast_ = contrast;
        if (bg) bg->sprite = contrast ? kTileContrast : kTile;
        if (selected) selected->sprite = contrast ? kTileSelectedContrast : kTileSelected;
        if (shadow) shadow->SetEnabled(!contrast);
    }
    // Dark letters on light tiles, light ones on the dark selected tile.
    const WordCell* cell = tile ? tile->targetCell.get() : nullptr;
    // Set each frame, unlike the art, because selection changes without the setting changing. It
    // overrides a letter colour set earlier in the frame. A tile without a cell counts as not
    // selected.
    if (TextMesh* t = text.get())
        t->color = !contrast ? Colors::Ink : cell && cell->selected ? Colors::White : Colors::Black;
    for (auto& m : marks)
        if (m && m->enabled() != marked) m->SetEnabled(marked);
}

}  // namespace harfriz::look
