// The board controller's life: creation, the scene start, loading a level and its chunks,
// and the frame step.
#include "board/WordMaker.h"

#include <algorithm>

#include "board/BoardKeys.h"
#include "board/CurrentWordShower.h"
#include "board/ExtraWordsWindow.h"
#include "board/WordCell.h"
#include "board/WordDB.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "presentation/AudioManager.h"
#include "presentation/Farsi.h"
#include "progress/BoardText.h"
#include "progress/GameClass.h"
#include "progress/PlayOrder.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

using engine::Input;
using engine::Random;
using engine::Vector3;

namespace {

void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.get()) t->SetText(std::move(text));
}

void PlayState(const engine::Ref<engine::SceneObject>& obj, const std::string& state) {
    engine::SceneObject* o = obj.get();
    if (!o) return;
    if (auto* a = o->GetComponent<engine::Animator>()) a->Play(state);
}

// Draws one key per item in order and sorts by key, keeping equal keys in their order.
template <class T>
std::vector<T> Shuffled(const std::vector<T>& items) {
    std::vector<std::pair<float, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(Random::Value(), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(items.size());
    for (const auto& k : keys) out.push_back(items[k.second]);
    return out;
}

}  // namespace

void WordMaker::OnCreate() {
    p = this;
    WordDB::instance();  // the dictionary exists before play
}

void WordMaker::OnDestroy() {
    if (p == this) p = nullptr;
}

void WordMaker::OnApplicationQuit() {
    // Kept on purpose: the one-letter quit line the log has always had.
    engine::Log::Info("C");
}

void WordMaker::Start() {
    ShareResource* share = ShareResource::instance();
    SetLabel(RearrangeCostText, Strings::Number(share->rearrangeCost));
    SetLabel(LightCostText, Strings::Number(share->lightCost));
    SetLabel(MagnifierCostText, Strings::Number(share->magCost));
    if (SaveRead::Bool("TutorialEnded", false))
        LoadLevelData();
    else
        TutorialStart();
}

void WordMaker::LoadLevelData() {
    const int wantChapter = GameClass::currentChapter, wantLevel = GameClass::currentLevel;
    // Bad data stops here, with a message naming the file, chapter, level and chunk.
    try {
        if (!datas) throw LevelDataError("WordMaker: no level data");
        datas->CheckLevel(wantChapter, wantLevel, yeFrom, yeTo);
    } catch (const LevelDataError& e) {
        FailLevelLoad(e.what());
        return;
    }
    try {
        StartLevel(wantChapter, wantLevel);
    } catch (const std::exception& e) {
        // Stopped part way (a missing template, a board that cannot be built): the level
        // must not stand started with an empty board, which the next drag would win.
        FailLevelLoad(e.what());
    }
}

void WordMaker::FailLevelLoad(const std::string& why) {
    engine::Log::Error(std::string("Cannot start the level: ") + why);
    isStart = false;
    ClearBoard();
    words.clear();
    foundWords.clear();
    Chunks.clear();
    // A controller given no level data at all (a board laid out by hand) has nothing to tell.
    if (!datas) return;
    DialogueWindow::Show(Strings::Get("dialog.levelNotOpened"), Strings::Get("dialog.errorTitle"), nullptr,
                         Window::ButtonColor::Green, "", nullptr, Window::ButtonColor::Red, "", nullptr);
}

void WordMaker::StartLevel(int wantChapter, int wantLevel) {
    Timer = 0;
    isStart = true;
    clockStarted_ = false;
    starsThisPlay_ = 0;
    words.clear();
    level = wantLevel;
    chapter = wantChapter;
    if (level == 0 && chapter == 0) Random::InitState(100);  // the first board is always the same
    const SessionData::ChapterData& C = datas->chapters[static_cast<size_t>(chapter)];
    const SessionData::LevelData& D = C.levels[static_cast<size_t>(level)];

    if (engine::VideoPlayer* v = videoPlayer.get()) {
        v->clip = C.bgVideo;
        v->isLooping = true;
        v->Play();
    }
    SessionData::SetCurrentLevel(chapter, level);
    LevelTime = static_cast<float>(D.time);
    // Numbered across chapters, as the chapter list numbers the level.
    SetLabel(levelNo, Farsi::ToFarsi(Strings::Format("hud.level", {LevelNumber(*datas, chapter, level)})));

    for (auto* stars : {&levelStars, &result_levelStars}) {
        for (auto& s : *stars)
            if (s) s->SetActive(false);
        for (size_t i = 0; i < stars->size() && i < D.chunks.size(); ++i)
            if ((*stars)[i]) (*stars)[i]->SetActive(true);
    }

    if (SaveRead::Bool("music", true))
        AudioManager::PlayMusic(C.musicName, 0.3f, 1);
    else
        AudioManager::StopMusic(4);

    if (!C.background.empty() && bg) bg->sprite = C.background;
    if (!C.bgBlur.empty() && bgBlur) bgBlur->sprite = C.bgBlur;

    Chunks = Shuffled(D.chunks);
    CurrentChunkIndex = 0;
    LoadChunk(0);
}

void WordMaker::LoadChunk(int k) {
    if (k < 0 || static_cast<size_t>(k) >= Chunks.size()) {
        engine::Log::Error("WordMaker: there is no chunk " + std::to_string(k + 1) + " to load");
        return;
    }
    completedChunk_ = -1;
    words.clear();
    foundWords.clear();
    const SessionData::Chunk& chunk = Chunks[static_cast<size_t>(k)];
    for (const std::string& w : chunk.words) words.push_back(SessionData::YeSubstitute(w, yeFrom, yeTo));

    auto star = [this](int i) -> const Ref<engine::SceneObject>& {
        static const Ref<engine::SceneObject> none;
        return i >= 0 && static_cast<size_t>(i) < levelStars.size() ? levelStars[static_cast<size_t>(i)]
                                                                    : none;
    };
    if (k > 0 && LevelTime - Timer > 0) PlayState(star(k - 1), "Active");  // earned in time
    PlayState(star(k), "Current");
    SetLabel(levelTitle, Farsi::ToFarsi(SessionData::YeSubstitute(chunk.title, yeFrom, yeTo)));

    RefreshWords();
    MakeAnimatedCells();
    MakeAnswersPack();
    if (currentWordShower) currentWordShower->SetText("");
    HighLightPossibleWordPacks(6);
}

void WordMaker::ClearBoard() {
    for (WordCell* c : currentCells) {
        c->IsDestroy = true;
        engine::Destroy(&c->sceneObject());
    }
    currentCells.clear();
    verticalColums.clear();
    horizontralColums.clear();
    // A drag over the old board must not judge cells that are gone.
    selectedWords.clear();
}

void WordMaker::RefreshWords() {
    ClearBoard();
    const std::vector<std::string> order = Shuffled(words);
    SetCells(order);
    if (!TeachesDirection()) return;
    // The first level's first word is the tutorial's: a Persian reader drags it right to
    // left, so it is laid out to read that way (the generator was reseeded, so the tries
    // and their outcome are the same on every run).
    for (int tries = 1; tries < kDirectionLayoutTries && FirstWordRightToLeft().empty(); ++tries) {
        ClearBoard();
        SetCells(order);
    }
    if (FirstWordRightToLeft().empty())
        engine::Log::Warning("WordMaker: no layout of the first level reads \"" + words.front() +
                             "\" right to left");
}

bool WordMaker::TeachesDirection() const {
    // A loaded level only: a board laid out by hand (tools, tests) keeps its plain layout.
    return isStart && datas && chapter == 0 && level == 0 && CurrentChunkIndex == 0 && !words.empty() &&
           boardtext::Length16(words.front()) >= 2;
}

WordMaker::CellList WordMaker::FirstWordRightToLeft() const {
    if (words.empty()) return {};
    const std::u16string w = boardtext::ToU16(boardtext::RemoveSpaces(words.front()));
    for (WordCell* first : currentCells) {
        if (first->IsDestroy) continue;
        const Vector3 at = CellPos(first);
        CellList run;
        for (size_t k = 0; k < w.size(); ++k) {
            WordCell* next = nullptr;
            for (WordCell* c : currentCells)
                if (!c->IsDestroy && CellPos(c) == Vector3{at.x - static_cast<float>(k), at.y, 0}) next = c;
            if (!next || next->text() != boardtext::UnitToU8(w[k])) break;
            run.push_back(next);
        }
        if (run.size() == w.size()) return run;
    }
    return {};
}

// The frame step itself (clock, back key, input block, time-out, heads-up display) is in
// board/WordMakerLevel.cpp; this is its drag input part.
void WordMaker::DispatchInput() {
    if (Input::GetMouseButtonDown(0)) OnSelectStart();
    if (Input::GetMouseButton(0)) OnSelectDrag();
    // The second condition ends a drag whose release was never reported.
    if (Input::GetMouseButtonUp(0) ||
        (Input::touchCount() == 0 && Input::PrimaryButtonAxis() == 0 && !endedTouch))
        StartRoutine(OnSelectEnd());
    if (boardKeys) boardKeys->Step();
}

void WordMaker::PlayFx(const Clip& clip, float volume, float pitch) {
    AudioManager::PlayAudioFx(clip, volume, pitch, true, 0);
}

engine::Vector3 WordMaker::PointerWorld() {
    engine::Vector2 s = Input::mousePosition();
    if (engine::Camera* cam = engine::Camera::main()) return cam->ScreenToWorldPoint({s.x, s.y, 10});
    return {s.x, s.y, 0};
}

}  // namespace harfriz
