/*
 * Sends a player without a finished tutorial from the menu into the game, and passes banner and
 * video requests on to hooks that may be empty.
 */
#include "menus/MainMenuManager.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "menus/LevelLoader.h"
#include "menus/Toast.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"
#include "text/Strings.h"

namespace harfriz {

namespace {
constexpr int kHourlyRewardedVideo = 1;
}

void MainMenuManager::OnCreate() {
    // A later manager does not replace one that is still registered.
    if (!instance) instance = this;
}

void MainMenuManager::Start() {
    // A missing save entry reads as false, so a new player is sent on too. The banner hook below
    // still runs in that case.
    if (!SaveRead::Bool("TutorialEnded", false)) LevelLoader::Load("Game");
    if (hideBannerHook) hideBannerHook();
}

void MainMenuManager::ShowAd() {
    if (!showAdHook) engine::Log::Info("MainMenuManager: no ad flow in this build; no video");
    // An empty hook ends the test before the call, so it leads to the same toast as a hook that
    // returns false.
    if (!showAdHook || !showAdHook(kHourlyRewardedVideo, "Hourly", 40))
        Toast::Show(Strings::Get("ads.noVideo"));
}

void MainMenuManager::testMethod() {
    MainMenuManager* m = instance.get();
    if (!m) return;
    // Kept on purpose: the log line of a video that finished loading.
    engine::Log::Info("test method test method");
    if (m->tv)
        if (auto* a = m->tv->GetComponent<engine::Animation>()) a->Play();
}

}  // namespace harfriz
