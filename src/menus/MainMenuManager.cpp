#include "menus/MainMenuManager.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "menus/LevelLoader.h"
#include "online/AdsManager.h"
#include "store/ORVEXAPI.h"

namespace harfriz {

void MainMenuManager::OnCreate() {
    if (!instance) instance = this;
    AdsManager::videoReadyIndicator = [] { testMethod(); };
}

void MainMenuManager::OnDestroy() {
    if (instance.get() == this) AdsManager::videoReadyIndicator = nullptr;
}

void MainMenuManager::Start() {
    if (!ORVEXAPI::GetBool("TutorialEnded", false)) LevelLoader::Load("Game");
    if (AdsManager::instance) AdsManager::instance->hideBanner();
}

void MainMenuManager::ShowAd() {
    if (AdsManager::instance)
        AdsManager::instance->ShowAds(AdType::HourlyRewardedVideo, "Hourly", 40);
    else
        engine::Log::Warning("MainMenuManager: no ad manager in this scene; no video to show");
}

void MainMenuManager::testMethod() {
    MainMenuManager* m = instance.get();
    if (!m) return;
    engine::Log::Info("test method test method");
    if (m->tv)
        if (auto* a = m->tv->GetComponent<engine::Animation>()) a->Play();
}

}  // namespace harfriz
