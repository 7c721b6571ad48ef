// The one entry into the ad flow: AdsManager::instance->ShowAds(adType, visitAdReason, cost)
// shows an ad; a rewarded video watched to the end pays `cost` coins. The work is done by
// the MyKorvelManager set in `korvel`.
//
// Callers and what they pass: a hint without coins (RewardedVideo, "Magnifier" / "Light" /
// "ReArange", the hint's price), the menu's video button (HourlyRewardedVideo, "Hourly", 40),
// the shop's button (HourlyRewardedVideo, "", 10), TestButton (Interstitial, "", 0).
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"
#include "online/AdType.h"

namespace harfriz {

class MyKorvelManager;

class AdsManager : public engine::Behaviour {
  public:
    // The first one created registers itself; later ones do not replace it while it lives.
    static inline engine::PerEngine<engine::Ref<AdsManager>> instance{"AdsManager.instance"};
    engine::Ref<MyKorvelManager> korvel;

    // Told when a video (or the interstitial that can stand in for one) has loaded: the
    // menu's video indicator sets it while its scene lives.
    static inline engine::PerEngine<std::function<void()>> videoReadyIndicator{
        "AdsManager.videoReadyIndicator"};

    // False when nothing could be shown now (no video and no stand-in ready): the caller
    // tells the player, and nothing pops up later by itself. `onPaid` runs once a rewarded
    // request's coins have been paid (MyKorvelManager::ShowAds).
    bool ShowAds(AdType adType, const std::string& visitAdReason, int cost,
                 std::function<void()> onPaid = {});
    // Whether a rewarded request of this type would show something now.
    bool VideoReady(AdType adType) const;
    void LoadAds(AdType adType);
    void hideBanner();
    void unHideBanner();
    void TestButton();
    void FailedToShowAd(AdType) {}
    void AdsStart() {}
    void AdsFinished() {}

    void OnCreate() override;
};

}  // namespace harfriz
