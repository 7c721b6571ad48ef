/*
 * Clones one template row per chapter and lets each row unfold its level rows beneath itself. Show
 * clears the old rows, hands every clone its data before calling Bind, and marks at most one row
 * with autoOpen, which that row's Start acts on. Level rows go into the chapter rows' own
 * container under the same name, so one ClearListRows call removes both kinds. Unfolding and
 * folding run as routines spread over time: open is the state a tap toggles, and isWorking makes
 * Tap ignore touches while a routine runs.
 */
#include "menus/ChapterWindow.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/UILevelSlot.h"
#include "presentation/Farsi.h"
#include "progress/PlayOrder.h"
#include "progress/ResourcesManager.h"
#include "progress/SessionData.h"
#include "text/Strings.h"

namespace harfriz {

namespace {
void DestroyObject(engine::SceneObject& o) {
    o.world().Destroy(&o);
}
}  // namespace

// A null container is accepted and nothing happens. Children with any other name are kept, so
// fixed scene objects can share the container with the rows.
void ClearListRows(engine::Transform* container) {
    if (!container) return;
    for (engine::Transform* c : container->children())
        if (c->sceneObject().name() == kListRowName) DestroyObject(c->sceneObject());
}

// ---- ChapterWindow ---------------------------------------------------------------

void ChapterWindow::OnCreate() {
    _animator = FetchAnimator();
    if (levelSlotSample) levelSlotSample->sceneObject().SetActive(false);
}

void ChapterWindow::Show(std::shared_ptr<harfriz::SessionData> data) {
    if (totalStars) totalStars->SetText(Strings::Number(ResourcesManager::Stars()));
    if (totalScore) {
        // The window's own asset is preferred for the score and the argument is only the fallback,
        // while the rows below use the argument alone. The division drops the remainder, so a
        // total of 1239 shows as 123.
        const harfriz::SessionData* scoreData = SessionData ? SessionData.get() : data.get();
        int score = scoreData ? static_cast<int>(scoreData->GetTotalLevelTimeScore()) / 10 : 0;
        totalScore->SetText(Farsi::ToFarsi(Strings::Format("chapters.score", {score})));
    }
    ClearListRows(slotsContainer ? &slotsContainer->transform() : nullptr);
    std::vector<UIChapterSlot*> rows;
    const int chapters = data ? static_cast<int>(data->chapters.size()) : 0;
    for (int c = 0; c < chapters && levelSlotSample; ++c) {
        UIChapterSlot* row = engine::Instantiate(levelSlotSample.get(),
                                                 slotsContainer ? &slotsContainer->transform() : nullptr);
        if (!row) break;
        row->sessionData = data;
        // One name, two templates: the window's levelSlotSample is the chapter row, and the
        // levelSlotSample inside it is the level row that OpenRoutine clones.
        row->levelSlotSample = levelSlotSample->levelSlotSample;
        row->levelWindow = levelSlotSample->levelWindow;
        row->commingSoon = levelSlotSample->commingSoon;
        row->sceneObject().SetActive(true);
        row->sceneObject().SetName(kListRowName);
        row->Bind(c);
        rows.push_back(row);
    }
    // Finds the last unlocked chapter, staying at 0 if none is: with chapters 0 to 2 unlocked out
    // of five, row 2 unfolds. The size test covers an empty list and a loop that stopped before
    // reaching that row.
    int highest = 0;
    for (int c = 0; c < chapters; ++c)
        if (!data->IsLockChapter(c)) highest = c;
    if (highest < static_cast<int>(rows.size())) rows[static_cast<size_t>(highest)]->autoOpen = true;
    if (!_animator) _animator = FetchAnimator();
    Open(_animator.get());
}

void ChapterWindow::Hide() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

// ---- UIChapterSlot ---------------------------------------------------------------

bool UIChapterSlot::IsLock() const {
    // Without data only the first chapter counts as unlocked.
    return sessionData ? sessionData->IsLockChapter(chapterId) : chapterId != 0;
}

void UIChapterSlot::Bind(int id) {
    chapterId = id;
    const bool locked = IsLock();
    if (image) {
        engine::Color col = image->color();
        // Even rows are slightly more opaque than odd ones, and a lock dims either by a fifth: row
        // 2 unlocked gets 0.6, row 3 locked gets 0.5 * 0.8 = 0.4.
        col.a = (id % 2 == 0 ? 0.6f : 0.5f) * (locked ? 0.8f : 1.0f);
        image->SetColor(col);
    }
    sceneObject().SetActive(true);
    if (nameText) nameText->SetText(Farsi::ToFarsi(Strings::Format("chapters.chapter", {id + 1})));
    if (lockObject) lockObject->SetActive(locked);
    if (rangeLevelText && sessionData && id >= 0 && id < static_cast<int>(sessionData->chapters.size())) {
        const int levels = static_cast<int>(sessionData->chapters[static_cast<size_t>(id)].levels.size());
        rangeLevelText->SetText(Farsi::ToFarsi(
            Strings::Format("chapters.levelRange",
                            {LevelNumber(*sessionData, id, 0), LevelNumber(*sessionData, id, levels - 1)})));
    }
    if (unLockStarsText && sessionData && id >= 0 && id < static_cast<int>(sessionData->chapters.size()))
        unLockStarsText->SetText(Strings::Number(sessionData->chapters[static_cast<size_t>(id)].unlockStars));
}

void UIChapterSlot::Start() {
    if (autoOpen) Open();
}

void UIChapterSlot::Tap() {
    if (commingSoon) {
        DialogueWindow::Show(Strings::Get("dialog.comingSoon"), "", nullptr, Window::ButtonColor::Green,
                             Strings::Get("button.ok"), nullptr, Window::ButtonColor::Red, "", nullptr);
        return;
    }
    if (IsLock()) {
        ShowLockedMessage();
        return;
    }
    if (isWorking) return;
    if (open)
        Close();
    else
        Open();
}

void UIChapterSlot::ShowLockedMessage() {
    DialogueWindow::Show(
        Strings::Get("dialog.notEnoughStars"), "", [] {}, Window::ButtonColor::Green,
        Strings::Get("button.ok"), nullptr, Window::ButtonColor::Red, "", nullptr);
}

void UIChapterSlot::Open() {
    StartRoutine(OpenRoutine());
}

void UIChapterSlot::Close() {
    StartRoutine(CloseRoutine());
}

engine::Routine UIChapterSlot::OpenRoutine() {
    open = true;
    isWorking = true;
    for (auto& r : mList)
        if (r) DestroyObject(r->sceneObject());
    mList.clear();
    if (!sessionData || !levelSlotSample || chapterId < 0 ||
        chapterId >= static_cast<int>(sessionData->chapters.size())) {
        // Every way out of the routine has to clear isWorking, or Tap would ignore this row from
        // then on.
        isWorking = false;
        co_return;
    }
    const int levels = static_cast<int>(sessionData->chapters[static_cast<size_t>(chapterId)].levels.size());
    engine::Transform* container = transform().parent();
    for (int l = 0; l < levels; ++l) {
        UILevelSlot* row = engine::Instantiate(levelSlotSample.get(), container);
        if (!row) break;
        row->sessionData = sessionData;
        row->sceneObject().SetActive(true);
        row->sceneObject().SetName(kListRowName);
        row->Bind(chapterId, l, LevelNumber(*sessionData, chapterId, l));
        mList.emplace_back(row);
        // Places the level right under its chapter: with the chapter at index 4, level 0 goes to 5
        // and level 2 to 7. The chapter's index is read again for each row because other rows may
        // have shifted it during the wait.
        row->transform().SetSiblingIndex(transform().GetSiblingIndex() + l + 1);
        co_await engine::Wait(0.02f);
    }
    isWorking = false;
}

engine::Routine UIChapterSlot::CloseRoutine() {
    open = false;
    isWorking = true;
    // The loop walks a copy, so a change to mList during a wait cannot invalidate its iterators.
    std::vector<engine::Ref<UILevelSlot>> rows = mList;
    int i = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it, ++i) {
        if (*it) DestroyObject((*it)->sceneObject());
        // Rows vanish from the bottom up, the first 15 without a pause. Each later one is followed
        // by a wait, so folding 20 rows takes five waits, about 0.1 s.
        if (i >= 15) co_await engine::Wait(0.02f);
    }
    mList.clear();
    isWorking = false;
}

}  // namespace harfriz
