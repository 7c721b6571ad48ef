#include "scenes/OnlineServices.h"

#include "engine/runtime/Engine.h"
#include "menus/KestrelPlugin.h"
#include "menus/PlatformOverlay.h"
#include "online/AdsManager.h"
#include "online/MyKorvelManager.h"
#include "online/NimbraManager.h"
#include "online/PortalSdkStandIn.h"
#include "online/ZANDAR.h"

namespace harfriz {

OnlineServices AttachOnlineServices() {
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
