/*
 * Fills a window with one row per level of a single chapter. Show clears the rows of an earlier
 * call, clones the sample row for each level and binds it, then brings the window forward and
 * opens it through its animator. Hide closes it through the same animator.
 */
#include "menus/LevelWindow.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Text.h"
#include "menus/ChapterWindow.h"
#include "menus/UILevelSlot.h"
#include "presentation/Farsi.h"
#include "progress/PlayOrder.h"
#include "progress/SessionData.h"
#include "text/Strings.h"

namespace harfriz {

void LevelWindow::Start() {
    _animator = FetchAnimator();
}

void LevelWindow::Show(std::shared_ptr<SessionData> data, int chapterId) {
    ClearListRows(slotsContainer ? &slotsContainer->transform() : nullptr);
    // With no data, no sample row or a chapter out of range the list stays empty, yet the window
    // still opens with its title.
    if (data && chapterId >= 0 && chapterId < static_cast<int>(data->chapters.size()) && levelSlotSample) {
        const int levels = static_cast<int>(data->chapters[static_cast<size_t>(chapterId)].levels.size());
        for (int l = 0; l < levels; ++l) {
            UILevelSlot* row = engine::Instantiate(levelSlotSample.get(),
                                                   slotsContainer ? &slotsContainer->transform() : nullptr);
            if (!row) break;
            // Bind is given only indices and a number, so the row gets its data first.
            row->sessionData = data;
            row->sceneObject().SetActive(true);
            row->sceneObject().SetName(kListRowName);
            row->Bind(chapterId, l, LevelNumber(*data, chapterId, l));
        }
    }
    BringToFront();
    // Show may be called before Start has fetched the animator.
    if (!_animator) _animator = FetchAnimator();
    Open(_animator.get());
    if (titleText) titleText->SetText(Farsi::ToFarsi(Strings::Format("chapters.chapter", {chapterId + 1})));
}

void LevelWindow::Hide() {
    Close(_animator ? _animator.get() : FetchAnimator());
}

}  // namespace harfriz
