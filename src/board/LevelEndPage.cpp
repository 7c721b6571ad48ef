/*
 * Assembles the end page and the dialogs of a board scene and connects them to its WordMaker.
 * AttachLevelEnd sizes the star row from the level data, hands the page's parts to the maker,
 * which shows them later, and binds the buttons back to it. PauseWithDialog needs the dialog and
 * settings windows placed by that call, and it forms a loop with the settings window: closing the
 * settings calls it again.
 */
#include "board/LevelEndPage.h"

#include <algorithm>
#include <memory>

#include "board/GameCamera.h"
#include "board/WordMaker.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "menus/DialogueWindow.h"
#include "menus/EndPage.h"
#include "menus/MenuStyle.h"
#include "menus/SaveFailureNotice.h"
#include "menus/SettingWindow.h"
#include "text/Strings.h"

namespace harfriz {

LevelEndParts AttachLevelEnd(WordMaker& maker, int sortingOrder) {
    engine::World::BuildScope scope(engine::Engine::Get().world());
    // Starts at 1, so a maker without data still gets one star; levels of 2, 5 and 3 chunks give
    // 5.
    size_t stars = 1;
    if (maker.datas)
        for (const auto& ch : maker.datas->chapters)
            for (const auto& lv : ch.levels) stars = std::max(stars, lv.chunks.size());

    engine::ui::Canvas* canvas = menus::MakeCanvas("EndCanvas", sortingOrder);
    canvas->SetMaxAspect(GameCamera::kPlayColumnAspect);
    menus::EndPage page = menus::BuildEndPage(&canvas->transform(), static_cast<int>(stars));
    maker.finishPage = page.root;
    // Each list is emptied before it is filled, so it names only the parts of the page just built.
    maker.result_levelStars.clear();
    for (engine::SceneObject* s : page.stars) maker.result_levelStars.emplace_back(s);
    maker.active_endWin.clear();
    for (engine::SceneObject* s : page.winParts) maker.active_endWin.emplace_back(s);
    maker.active_endLose.clear();
    for (engine::SceneObject* s : page.loseParts) maker.active_endLose.emplace_back(s);
    maker.totalCoinPrizeTxt = page.coinsText;

    // The listeners outlive this call, so they hold a Ref and test it at each click.
    engine::Ref<WordMaker> m = &maker;
    page.nextButton->onClick.AddListener([m] {
        if (m) m->NextLevel();
    });
    page.retryButton->onClick.AddListener([m] {
        if (m) m->ResetGame();
    });
    page.menuButton->onClick.AddListener([m] {
        if (m) m->GoToMenu();
    });

    engine::ui::Canvas* dialogs = menus::MakeCanvas("DialogCanvas", sortingOrder + 10);
    DialogueWindow::MakeDialoguePrefab()->Instantiate(&dialogs->transform());
    SettingWindow::Build(&dialogs->transform());  // opened from the pause dialog
    dialogs->sceneObject().AddComponent<SaveFailureNotice>();
    return {page.root, page.nextButton, page.retryButton, page.menuButton};
}

void PauseWithDialog(WordMaker& maker) {
    maker.SetPause();
    engine::Ref<WordMaker> m = &maker;
    // The settings stay paused too: once their window has closed the pause dialog is back,
    // as the player left it, and the clock waits on.
    auto toSettings = std::make_shared<bool>(false);
    // Passed for both the continue button and the closing of the dialog. Once the settings are
    // chosen it does nothing, which keeps the clock stopped.
    auto resume = [m, toSettings] {
        if (m && !*toSettings) m->SetUnPause();
    };
    auto settings = [m, toSettings] {
        SettingWindow* w = nullptr;
        for (SettingWindow* s : engine::Engine::Get().world().FindObjectsOfType<SettingWindow>(true)) w = s;
        // Leaving before the flag is set means that, with no settings window, resume can still
        // restart the clock.
        if (!w) return;
        *toSettings = true;
        // The new call makes a flag of its own, starting at false, so continue works again in the
        // reopened dialog.
        w->onClosed = [m] {
            if (m) PauseWithDialog(*m);
        };
        w->Show();
    };
    DialogueWindow::Show(Strings::Get("dialog.pause"), Strings::Get("dialog.pauseTitle"), resume,
                         Window::ButtonColor::Green, Strings::Get("button.continue"), settings,
                         Window::ButtonColor::Red, Strings::Get("button.settings"), resume);
}

}  // namespace harfriz
