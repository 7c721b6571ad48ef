#include "menus/MainPage.h"

#include "engine/core/Log.h"
#include "menus/ChapterWindow.h"
#include "menus/FadeSystem.h"
#include "menus/Map.h"
#include "menus/MapPage.h"

namespace harfriz {

void MainPage::Call(const std::function<void()>& hook, const char* what) {
    if (hook)
        hook();
    else
        engine::Log::Info(std::string("MainPage: no ") + what + " in this build");
}

void MainPage::GoToMap() {
    engine::Ref<MainPage> self = this;
    FadeSystem::FadeIn([self] {
        if (!self) return;
        self->sceneObject().SetActive(false);
        if (self->map) self->map->sceneObject().SetActive(true);
        if (self->mapPage) self->mapPage->sceneObject().SetActive(true);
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
