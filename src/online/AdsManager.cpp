/*
 * Passes ad requests on to the manager held in `korvel`, so callers depend on this object alone.
 * With none set, ShowAds warns and returns false, VideoReady is false and the other calls do
 * nothing.
 */
#include "online/AdsManager.h"

#include "engine/core/Log.h"
#include "online/MyKorvelManager.h"

namespace harfriz {

void AdsManager::OnCreate() {
    if (!instance) instance = this;
}

bool AdsManager::ShowAds(AdType adType, const std::string& visitAdReason, int cost,
                         std::function<void()> onPaid) {
    if (!korvel) {
        engine::Log::Warning("AdsManager: no ad manager set; nothing is shown");
        return false;
    }
    // The callback is moved on, as this is its last use here.
    return korvel->ShowAds(adType, visitAdReason, cost, std::move(onPaid));
}

bool AdsManager::VideoReady(AdType adType) const {
    return korvel && korvel->VideoReady(adType);
}

void AdsManager::LoadAds(AdType adType) {
    if (korvel) korvel->LoadAds(adType);
}

void AdsManager::hideBanner() {
    if (korvel) korvel->hideBanner();
}

void AdsManager::unHideBanner() {
    if (korvel) korvel->unHideBanner();
}

void AdsManager::TestButton() {
    ShowAds(AdType::Interstitial, "", 0);
}

}  // namespace harfriz
