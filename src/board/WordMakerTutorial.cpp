// The tutorial start: until a first level has been finished, the game scene opens with a
// welcome dialog over the chapter's backdrop, loads the level when it is closed, shows the
// demonstration hand 2 s later and runs the level without a clock.
#include "board/WordMaker.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "progress/GameClass.h"
#include "text/Strings.h"

namespace harfriz {

void WordMaker::TutorialStart() {
    const int ch = GameClass::currentChapter;
    if (datas && ch >= 0 && static_cast<size_t>(ch) < datas->chapters.size()) {
        const SessionData::ChapterData& C = datas->chapters[static_cast<size_t>(ch)];
        if (engine::VideoPlayer* v = videoPlayer.get()) {
            v->clip = C.bgVideo;
            v->isLooping = true;
            v->Play();
        }
        if (!C.background.empty() && bg) bg->sprite = C.background;
        if (!C.bgBlur.empty() && bgBlur) bgBlur->sprite = C.bgBlur;
    }
    // Without a chapter the backdrop stays as the scene has it; LoadLevelData reports why.
    if (engine::ui::Text* t = levelTitle.get()) t->SetText("");
    isTutorialMode = true;

    engine::Ref<WordMaker> self = this;
    DialogueWindow::Show(Strings::Get("dialog.welcome"), "", nullptr, Window::ButtonColor::Green, "", nullptr,
                         Window::ButtonColor::Green, "", [self] {
                             WordMaker* m = self.get();
                             if (!m) return;
                             engine::Ref<engine::SceneObject> hand = m->tutorialHand;
                             m->StartRoutine(m->RunAction(
                                 [hand] {
                                     if (engine::SceneObject* o = hand.get()) o->SetActive(true);
                                 },
                                 2));
                             m->LoadLevelData();
                         });
}

}  // namespace harfriz
