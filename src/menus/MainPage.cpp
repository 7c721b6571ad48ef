/*
 * Carries out the home page's buttons. Play picks the level and hands over to the loading scene,
 * GoToMap swaps this page for the map behind a fade, and the remaining windows are reached through
 * a reference or through hooks that share one fallback in Call.
 */
#include "menus/MainPage.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "menus/ChapterWindow.h"
#include "menus/FadeSystem.h"
#include "menus/LevelLoader.h"
#include "menus/Map.h"
#include "menus/MapPage.h"
#include "progress/GameClass.h"
#include "progress/PlayOrder.h"
#include "progress/SessionData.h"

namespace harfriz {

void MainPage::Call(const std::function<void()>& hook, const char* what) {
    if (hook)
        hook();
    else
        engine::Log::Info(std::string("MainPage: no ") + what + " in this build");
}

void MainPage::Play() {
    if (!sessionData || sessionData->chapters.empty()) {
        engine::Log::Error("MainPage: no levels to play");
        return;
    }
    const LevelRef at = LevelToContinue(*sessionData);
    // The choice is stored before the load is requested, because Load takes only a scene name.
    GameClass::currentChapter = at.chapter;
    GameClass::currentLevel = at.level;
    LevelLoader::Load("Game");
}

void MainPage::Quit() {
    engine::Application::Quit(0);
}

void MainPage::GoToMap() {
    // The swap runs in the fade's callback, so the page is held through a Ref and checked there in
    // case it has gone by then.
    engine::Ref<MainPage> self = this;
    FadeSystem::FadeIn([self] {
        if (!self) return;
        self->sceneObject().SetActive(false);
        if (self->map) self->map->sceneObject().SetActive(true);
        if (self->mapPage) self->mapPage->sceneObject().SetActive(true);
        // Show restarts the map's two-second hold on panning, so it is called as the map appears.
        if (self->map) self->map->Show();
        FadeSystem::FadeOut(nullptr);
    });
}

void MainPage::OpenChapters() {
    if (chapterWindow) chapterWindow->Show(sessionData);
}

void MainPage::OpenShop() {
    Call(openShop, "shop");
}
void MainPage::OpenInvite() {
    Call(openInvite, "invitation window");
}
void MainPage::OpenDailyPrize() {
    Call(openDailyPrize, "daily prize");
}
void MainPage::OpenLeaderboard() {
    Call(openLeaderboard, "leaderboard");
}

}  // namespace harfriz
