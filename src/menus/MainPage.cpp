#include "menus/MainPage.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "menus/ChapterWindow.h"
#include "menus/FadeSystem.h"
#include "menus/LevelLoader.h"
#include "menus/Map.h"
#include "menus/MapPage.h"
#include "progress/GameClass.h"
#include "progress/SessionData.h"

namespace harfriz {

void MainPage::Call(const std::function<void()>& hook, const char* what) {
    if (hook)
        hook();
    else
        engine::Log::Info(std::string("MainPage: no ") + what + " in this build");
}

std::pair<int, int> MainPage::ContinueLevel(const SessionData& data) {
    std::pair<int, int> furthest{0, 0};
    for (int c = 0; c < static_cast<int>(data.chapters.size()); ++c) {
        const int levels = static_cast<int>(data.chapters[static_cast<size_t>(c)].levels.size());
        const bool chapterOpen = !data.IsLockChapter(c);
        for (int l = 0; l < levels; ++l) {
            if (SessionData::IsCurrentLevel(c, l)) return {c, l};
            if (chapterOpen && !data.IsLockLevel(c, l)) furthest = {c, l};
        }
    }
    return furthest;
}

int MainPage::LevelNumber(const SessionData& data, int chapter, int level) {
    int n = level + 1;
    for (int c = 0; c < chapter && c < static_cast<int>(data.chapters.size()); ++c)
        n += static_cast<int>(data.chapters[static_cast<size_t>(c)].levels.size());
    return n;
}

void MainPage::Play() {
    if (!sessionData || sessionData->chapters.empty()) {
        engine::Log::Error("MainPage: no levels to play");
        return;
    }
    const auto [chapter, level] = ContinueLevel(*sessionData);
    GameClass::currentChapter = chapter;
    GameClass::currentLevel = level;
    LevelLoader::Load("Game");
}

void MainPage::Quit() {
    engine::Application::Quit(0);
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
