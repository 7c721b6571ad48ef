// The chapter list: the star total and score, one row per chapter; tapping an open chapter
// unfolds its level rows beneath it one every 0.02 s (tapping again folds them), a locked
// chapter answers with a dialog, and a level row starts its level through the loading
// screen. When the list opens, the highest unlocked chapter unfolds by itself.
//
// Every row this list makes is named "#"; clearing the list destroys the container's
// children of that name. Rows are clones of hidden template rows; a clone takes the
// template's scene fields (data asset, level-row template, coming-soon flag).
#pragma once

#include <memory>
#include <vector>

#include "menus/Window.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace harfriz {

class SessionData;
class LevelWindow;
class UILevelSlot;
class UIChapterSlot;

class ChapterWindow : public Window {
  public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<UIChapterSlot> levelSlotSample;  // the hidden chapter row template
    engine::Ref<engine::SceneObject> slotsContainer;
    engine::Ref<engine::ui::Text> totalStars;
    engine::Ref<engine::ui::Text> totalScore;
    std::shared_ptr<harfriz::SessionData> SessionData;  // the data asset, for the score

    // At creation: fetch the animator and hide the template row (its own creation hook:
    // CustomAwake is not called).
    void OnCreate() override;
    void Show(std::shared_ptr<harfriz::SessionData> data);
    void Hide();
};

class UIChapterSlot : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> nameText, rangeLevelText, unLockStarsText;
    engine::Ref<engine::SceneObject> lockObject;
    engine::Ref<LevelWindow> levelWindow;  // not used by the row
    std::shared_ptr<SessionData> sessionData;
    engine::Ref<UILevelSlot> levelSlotSample;
    engine::Ref<engine::ui::Image> image;
    int chapterId = 0;
    bool commingSoon = false;
    bool open = false;
    bool autoOpen = false;
    std::vector<engine::Ref<UILevelSlot>> mList;
    bool isWorking = false;

    void Bind(int chapterId);
    void Start() override;
    void Tap();
    void Open();
    void Close();
    bool IsLock() const;
    // The message a locked row answers a tap with (a locked level row too).
    static void ShowLockedMessage();

  private:
    engine::Routine OpenRoutine();
    engine::Routine CloseRoutine();
};

// "#": the name of every row the lists make.
inline constexpr const char* kListRowName = "#";
// Destroys every child of `container` named "#".
void ClearListRows(engine::Transform* container);

}  // namespace harfriz
