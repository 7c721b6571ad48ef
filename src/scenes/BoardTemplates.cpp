/*
 * Makes the board's animation clips and object templates in code, and a small board that uses
 * them. The clips address child objects by path, such as "Body/Bg", and the template functions
 * create children under those names, so the two must change together. Each template is a Prefab
 * whose builder creates the object, adds its behaviour and points the behaviour's fields at the
 * pieces. Clips are made once and shared between instances. BuildBoard gives the templates, the
 * options and a few sounds to a new WordMaker.
 */
#include "scenes/BoardTemplates.h"

#include "board/CurrentWordShower.h"
#include "board/ExtraWordsWindow.h"
#include "board/SeperateLetterUI.h"
#include "board/WordAnswerPack.h"
#include "board/WordCell.h"
#include "board/WordCellAnimated.h"
#include "board/WordMaker.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/runtime/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "board/GameCamera.h"

namespace harfriz {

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

namespace {

// White leaves a sprite's own colours as drawn, because a tint multiplies them. The tile clips
// start from this colour or return to it.
const Color kTileColor{1, 1, 1, 1};
const Color kSelectedColor{1.0f, 0.85f, 0.35f, 1};
// Both the end colour of TileHintClip and the tile's helpedColor, so the two match.
const Color kHintColor{0.55f, 0.9f, 0.55f, 1};
const Color kWrongColor{1.0f, 0.45f, 0.4f, 1};
const Color kLetterColor{0.23f, 0.16f, 0.1f, 1};
const Color kShadowColor{0, 0, 0, 0.25f};

SceneObject* Child(SceneObject* parent, const char* name) {
    return engine::Engine::Get().world().Create(name, &parent->transform());
}

TextMesh* AddText(SceneObject* o, float characterSize, Color color) {
    auto* t = o->AddComponent<TextMesh>();
    // Centred on the object's origin, so a shadow is the same text on an object moved by a small
    // offset, whatever the length of the word.
    t->anchor = engine::TextAnchor::MiddleCenter;
    t->alignment = engine::TextAlignment::Center;
    t->characterSize = characterSize;
    t->color = color;
    return t;
}

SpriteRenderer* AddSprite(SceneObject* o, const char* sprite, engine::Vector2 size, int order) {
    auto* s = o->AddComponent<SpriteRenderer>(sprite);
    s->size = size;
    s->sortingOrder = order;
    return s;
}

// A colour channel track that holds its value between the given keys.
AnimationCurve Steps(std::initializer_list<std::pair<float, float>> keys) {
    AnimationCurve c;
    // The two zeros are the tangents: the curve is flat at each key, so a value goes from one key
    // to the next without running past either.
    for (auto [t, v] : keys) c.AddKey(Keyframe{t, v, 0, 0});
    return c;
}

// Alpha gets no track, so the layer keeps its own opacity.
void ColorTracks(AnimationClip& clip, const std::string& path, Color from, Color to, float t0, float t1) {
    clip.Track(path, AnimatedProperty::ColorR, AnimationCurve::Linear(t0, from.r, t1, to.r));
    clip.Track(path, AnimatedProperty::ColorG, AnimationCurve::Linear(t0, from.g, t1, to.g));
    clip.Track(path, AnimatedProperty::ColorB, AnimationCurve::Linear(t0, from.b, t1, to.b));
}

void ScaleTracks(AnimationClip& clip, const std::string& path, AnimationCurve curve) {
    // Has to copy the curve, because the line below moves it away; in the reverse order this track
    // would get a moved-from curve.
    clip.Track(path, AnimatedProperty::ScaleX, curve);
    clip.Track(path, AnimatedProperty::ScaleY, std::move(curve));
}

}  // namespace

// ---- clips -------------------------------------------------------------------

AnimationClip TileSelectedClip() {
    AnimationClip c("WordCellSeleced", 0.12f);
    // Scale eases up to 1.12 while the tint's blue falls evenly from 1 to 0.35. Halfway, at 0.06
    // s, they stand at 1.06 and 0.675.
    ScaleTracks(c, "Body", AnimationCurve::EaseInOut(0, 1, 0.12f, 1.12f));
    ColorTracks(c, "Body/Bg", kTileColor, kSelectedColor, 0, 0.12f);
    return c;
}

AnimationClip TileUnselectedClip() {
    AnimationClip c("WordCellUnSeleced", 0.12f);
    // Starts at the scale and colour where TileSelectedClip ends. Changing the 1.12 in only one of
    // them would make the tile jump between the two clips.
    ScaleTracks(c, "Body", AnimationCurve::EaseInOut(0, 1.12f, 0.12f, 1));
    ColorTracks(c, "Body/Bg", kSelectedColor, kTileColor, 0, 0.12f);
    return c;
}

AnimationClip TileHintClip() {
    // Leaves both layers tinted; the tile turns them white again when the mark goes.
    AnimationClip c("WordCellHint", 0.4f);
    // Swells to 1.2 and is back at 1 when the clip ends, so the size needs no reset afterwards.
    ScaleTracks(c, "Body", Steps({{0, 1}, {0.2f, 1.2f}, {0.4f, 1}}));
    // The tint is complete at 0.2 s, at the peak of the swell, and holds through the second half.
    ColorTracks(c, "Body/Bg", kTileColor, kHintColor, 0, 0.2f);
    ColorTracks(c, "Body/BgBack", kTileColor, kHintColor, 0, 0.2f);
    return c;
}

AnimationClip TileWrongClip() {
    AnimationClip c("WordCellWrong", 0.4f);
    // A sideways shake that dies down: 0.15 each way, then 0.1 and 0.05. The last key is 0, so
    // Body ends in its resting place.
    c.Track("Body", AnimatedProperty::PositionX,
            Steps({{0, 0}, {0.05f, 0.15f}, {0.15f, -0.15f}, {0.25f, 0.1f}, {0.33f, -0.05f}, {0.4f, 0}}));
    // Holds the scale at 1, so that a tile left at 1.12 by TileSelectedClip is not still enlarged
    // during the shake.
    ScaleTracks(c, "Body", AnimationCurve::Constant(0, 0.4f, 1));
    // The wrong colour is there from the first moment and fades to the plain tile colour, so this
    // clip leaves no tint behind.
    c.Track("Body/Bg", AnimatedProperty::ColorR, Steps({{0, kWrongColor.r}, {0.4f, kTileColor.r}}));
    c.Track("Body/Bg", AnimatedProperty::ColorG, Steps({{0, kWrongColor.g}, {0.4f, kTileColor.g}}));
    c.Track("Body/Bg", AnimatedProperty::ColorB, Steps({{0, kWrongColor.b}, {0.4f, kTileColor.b}}));
    return c;
}

AnimationClip AnswerTrueClip() {
    // The letters land after one second; then the row switches to its completed look.
    AnimationClip c("WordAnswerTrue", 1.25f);
    // Both Active tracks change at 1.0 s, so one view takes over from the other at the same
    // moment.
    c.Track("SeperateView", AnimatedProperty::Active, Steps({{0, 1}, {1.0f, 1}, {1.0f, 0}}));
    c.Track("CompleteView", AnimatedProperty::Active, Steps({{0, 0}, {1.0f, 0}, {1.0f, 1}}));
    // Waits at 0.6 while the view is hidden, goes past full size to 1.1 and settles at 1 as the
    // clip ends.
    ScaleTracks(c, "CompleteView", Steps({{0, 0.6f}, {1.0f, 0.6f}, {1.15f, 1.1f}, {1.25f, 1}}));
    return c;
}

// ---- templates -----------------------------------------------------------------

std::shared_ptr<Prefab> MakeCellPrefab() {
    return Prefab::Make("WordCell", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("WordCell", parent);
        TextMesh* t = AddText(o, 0.8f, kLetterColor);
        t->SetEnabled(false);  // the tile draws the letter
        auto* cell = o->AddComponent<WordCell>();
        cell->textMesh = t;
        return o;
    });
}

std::shared_ptr<Prefab> MakeTilePrefab() {
    // Built on the first call and kept, so all tiles share one set of clips. Being static, it can
    // be used in the builder below without a capture.
    static const auto clips = std::vector<std::shared_ptr<const AnimationClip>>{
        std::make_shared<AnimationClip>(TileSelectedClip()), std::make_shared<AnimationClip>(TileUnselectedClip()),
        std::make_shared<AnimationClip>(TileHintClip()), std::make_shared<AnimationClip>(TileWrongClip())};
    return Prefab::Make("WordCellAnimated", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("WordCellAnimated", parent);
        SceneObject* body = Child(o, "Body");
        auto* back = AddSprite(Child(body, "BgBack"), "art/tile.svg", {1.0f, 1.0f}, 10);
        back->color = kTileColor;
        // Smaller than the layer behind it: 0.92 within 1.0 leaves a rim of 0.04 on each side.
        // Orders 10 to 13 stack back, front, shadow and letter.
        auto* bg = AddSprite(Child(body, "Bg"), "art/tile.svg", {0.92f, 0.92f}, 11);
        SceneObject* shadowObj = Child(body, "Shadow");
        shadowObj->transform().SetLocalPosition({0.04f, -0.04f, 0});
        TextMesh* shadow = AddText(shadowObj, 0.7f, kShadowColor);
        shadow->sortingOrder = 12;
        TextMesh* text = AddText(Child(body, "Text"), 0.7f, kLetterColor);
        text->sortingOrder = 13;

        auto* anim = o->AddComponent<engine::Animation>();
        // No clip starts by itself when a tile appears; one runs only when it is asked for.
        anim->playAutomatically = false;
        for (const auto& c : clips) anim->AddClip(c);

        auto* tile = o->AddComponent<WordCellAnimated>();
        tile->textMesh = text;
        tile->shadow = shadow;
        tile->bg = bg;
        tile->bgBack = back;
        tile->helpedColor = kHintColor;
        tile->anim = anim;
        return o;
    });
}

std::shared_ptr<Prefab> MakeSeperateLetterPrefab() {
    // The lambda runs once, on the first call. Its clip shares the name WordCellHint with the
    // tile's but is a separate one, 0.3 s long and with the path of this object's Text.
    static const auto hint = [] {
        AnimationClip c("WordCellHint", 0.3f);
        // Stays at 1 throughout, so the clip shows Text even if it had been switched off.
        c.Track("Text", AnimatedProperty::Active, Steps({{0, 1}, {0.3f, 1}}));
        ScaleTracks(c, "Text", Steps({{0, 1.4f}, {0.3f, 1}}));
        return std::make_shared<AnimationClip>(std::move(c));
    }();
    return Prefab::Make("SeperateLetterUI", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("SeperateLetterUI", parent);
        // Orders 20 to 22 lie above the row's pill at 18, which would otherwise cover the slots.
        AddSprite(Child(o, "Slot"), "art/slot_empty.svg", {0.45f, 0.45f}, 20);
        TextMesh* text = AddText(Child(o, "Text"), 0.4f, kLetterColor);
        text->sortingOrder = 21;
        SceneObject* animObj = Child(o, "TextAnim");
        TextMesh* textAnim = AddText(animObj, 0.4f, kLetterColor);
        textAnim->sortingOrder = 22;
        // Starts hidden, since it lies at the same place as Text and would be drawn over it.
        animObj->SetActive(false);

        auto* anim = o->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->AddClip(hint);

        auto* slot = o->AddComponent<SeperateLetterUI>();
        slot->text = text;
        slot->textAnim = textAnim;
        slot->xCurve = AnimationCurve::EaseInOut(0, 0, 1, 1);
        // The letter rises a little faster than it travels sideways.
        slot->yCurve = AnimationCurve(std::vector<Keyframe>{{0, 0, 0, 2.0f}, {1, 1, 0.2f, 0}});
        // Runs from 1 to 1, so it yields a constant 1.
        slot->fadeCurve = AnimationCurve::Linear(0, 1, 1, 1);
        return o;
    });
}

std::shared_ptr<Prefab> MakeAnswerPackPrefab(std::shared_ptr<const Prefab> letterPrefab) {
    static const auto clip = std::make_shared<AnimationClip>(AnswerTrueClip());
    // A null argument selects the default slot template.
    if (!letterPrefab) letterPrefab = MakeSeperateLetterPrefab();
    // The builder holds its own shared pointer to the slot template, which therefore lives at
    // least as long as this one.
    return Prefab::Make("WordAnswerPack", [letterPrefab](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("WordAnswerPack", parent);
        SceneObject* sep = Child(o, "SeperateView");
        auto* round = AddSprite(Child(sep, "BgRound"), "art/word_pill.svg", {1, 0.62f}, 18);
        // Sliced drawing keeps the rounded ends in shape when the pill is stretched to another
        // width.
        round->drawMode = engine::SpriteDrawMode::Sliced;
        round->sceneObject().SetActive(false);
        SceneObject* done = Child(o, "CompleteView");
        auto* complete = AddSprite(Child(done, "BgComplete"), "art/word_pill.svg", {1, 0.62f}, 18);
        complete->drawMode = engine::SpriteDrawMode::Sliced;
        // A completed row takes the same yellow as a selected tile.
        complete->color = kSelectedColor;
        SceneObject* shadowObj = Child(done, "CompleteWordShadow");
        shadowObj->transform().SetLocalPosition({0.02f, -0.02f, 0});
        TextMesh* shadow = AddText(shadowObj, 0.4f, kShadowColor);
        shadow->sortingOrder = 19;
        TextMesh* word = AddText(Child(done, "CompleteWord"), 0.4f, kLetterColor);
        word->sortingOrder = 20;

        auto* anim = o->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->AddClip(clip);

        auto* row = o->AddComponent<WordAnswerPack>();
        row->seperateLetterPrefab = letterPrefab;
        row->bgRound = round;
        row->bgComplete = complete;
        row->completeWord = word;
        row->completeWordShadow = shadow;
        row->seperateView = sep;
        row->completeView = done;
        return o;
    });
}

std::shared_ptr<Prefab> MakeCurrentWordShowerPrefab() {
    return Prefab::Make("CurrentWordShower", [](Transform* parent) {
        SceneObject* o = engine::Engine::Get().world().Create("CurrentWordShower", parent);
        // With width 0 no pill shows until a width is set. Orders 30 to 32 put the current word
        // above the tiles (10 to 13) and the answer rows (18 to 22).
        auto* bg = AddSprite(Child(o, "Bg"), "art/word_pill.svg", {0, 1.1f}, 30);
        bg->drawMode = engine::SpriteDrawMode::Sliced;
        SceneObject* shadowObj = Child(o, "Shadow");
        shadowObj->transform().SetLocalPosition({0.04f, -0.04f, 0});
        TextMesh* shadow = AddText(shadowObj, 0.8f, kShadowColor);
        shadow->sortingOrder = 31;
        TextMesh* text = AddText(Child(o, "Text"), 0.8f, kLetterColor);
        text->sortingOrder = 32;
        auto* shower = o->AddComponent<CurrentWordShower>();
        shower->text = text;
        shower->shadow = shadow;
        shower->bg = bg;
        return o;
    });
}

// ---- the minimal board -----------------------------------------------------------

WordMaker* BuildBoard(const BoardOptions& options) {
    engine::World& world = engine::Engine::Get().world();
    engine::World::BuildScope scope(world);

    SceneObject* camObj = nullptr;
    if (options.camera) {
        camObj = world.Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, 0, -10});
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->orthographicSize = 8.5f;
        camObj->AddComponent<GameCamera>()->cam = cam;
    }

    // With answerList off these stay null and are passed on to the WordMaker as null.
    SceneObject* answers = nullptr;
    CurrentWordShower* shower = nullptr;
    ExtraWordsWindow* extra = nullptr;
    if (options.answerList) {
        answers = world.Create("AnswersPackRoot");
        // Only a camera made here is told about the answer root; one supplied by the caller is not
        // touched.
        if (camObj) camObj->GetComponent<GameCamera>()->wordPacksRoot = answers;
        SceneObject* s = MakeCurrentWordShowerPrefab()->Instantiate(nullptr);
        s->transform().SetPosition({0, -1.6f, 0});
        shower = s->GetComponent<CurrentWordShower>();
        // The component alone on an empty object: no canvas or visible parts are made for it here.
        extra = world.Create("ExtraWordsWindow")->AddComponent<ExtraWordsWindow>();
    }

    SceneObject* o = world.Create("WordMaker");
    auto* maker = o->AddComponent<WordMaker>();
    maker->sampleCell = MakeCellPrefab();
    maker->sampleCellAnimated = MakeTilePrefab();
    maker->wordAnswerPackPrefab = MakeAnswerPackPrefab();
    maker->extraWordSeperateLetter = MakeSeperateLetterPrefab();
    maker->answersPackRoot = answers;
    maker->currentWordShower = shower;
    maker->extraWordWindow = extra;
    maker->datas = options.datas;
    maker->yeFrom = options.yeFrom;
    maker->yeTo = options.yeTo;
    // Four sounds are set; the WordMaker's other sound fields keep their initial values.
    maker->selectLetterSound = engine::AudioClips::Get("select");
    maker->currectSound = engine::AudioClips::Get("correct");
    maker->wrongSound = engine::AudioClips::Get("wrong");
    maker->winSound = engine::AudioClips::Get("win");
    return maker;
}

}  // namespace harfriz
