#include "scenes/OnlineServices.h"

#include "engine/runtime/Engine.h"
#include "menus/KestrelPlugin.h"
#include "menus/MainMenuManager.h"
#include "menus/PlatformOverlay.h"
#include "online/AdsManager.h"
#include "online/MyKorvelManager.h"
#include "online/NimbraManager.h"
#include "online/PortalSdkStandIn.h"
#include "online/ZANDAR.h"

namespace harfriz {

namespace {

// The menu reaches the ad flow through its hooks (menus sit above online but know nothing of
// which flow a build has); the flow tells the menu's video indicator when a video is ready.
void ConnectMenuToAds() {
    MainMenuManager::showAdHook = [](int adType, const std::string& reason, int cost) {
        AdsManager* ads = AdsManager::instance.get();
        return ads && ads->ShowAds(static_cast<AdType>(adType), reason, cost);
    };
    MainMenuManager::hideBannerHook = [] {
        if (AdsManager* ads = AdsManager::instance.get()) ads->hideBanner();
    };
    AdsManager::videoReadyIndicator = [] { MainMenuManager::testMethod(); };
}

}  // namespace

OnlineServices AttachOnlineServices() {
    ConnectMenuToAds();
    OnlineServices s;
    engine::SceneObject* ads = engine::CreateObject("AdsManager");
    auto* korvel = ads->AddComponent<MyKorvelManager>();
    ads->AddComponent<AdsManager>()->korvel = korvel;
    s.zandar = engine::CreateObject("ZANDAR")->AddComponent<ZANDAR>();
    engine::CreateObject("NimbraManager")->AddComponent<NimbraManager>();
    menus::EnsurePlatformOverlay();
    return s;
}

void RegisterDesktopStandIns() {
    portal::RegisterStandIn(engine::Engine::Get().java());
    RegisterKestrelPlugin(engine::Engine::Get().java());
}

}  // namespace harfriz
