// The ad flow: two rewarded-video slots (ordinary and hourly), an interstitial that stands
// in when no video is ready, and a banner at the top of the screen, on the engine's ad
// network. It pays rewards through the wallet, tells the portal bridge when an interstitial
// stood in for a video, and sends the video analytics events. Every handler runs on the main
// thread (the engine's network delivers its events there).
//
// Unit ids come from the settings "ads.appId", "ads.android.banner", "ads.android.interstitial",
// "ads.android.rewarded", "ads.android.hourlyRewarded" (and "ads.ios.*" alike, not read).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/services/AdNetwork.h"
#include "online/AdType.h"

namespace harfriz {

// Kept on purpose: the ad flow keeps the name scene data knows it by (docs/NAMES.md).
class MyKorvelManager : public engine::Behaviour {
  public:
    using Ad = std::shared_ptr<engine::ads::FullScreenAd>;

    // ---- fields, in the game's declaration order ----
    std::string androidBannerId, androidInterstitialId, androidRewardedId, androidHourlyRewardedId;
    std::string iosBannerId, iosInterstitialId, iosRewardedId, iosHourlyRewardedId;
    std::shared_ptr<engine::ads::BannerAd> bannerView;
    Ad interstitial;
    Ad rewardedAd;
    Ad hourlyRewardedAd;
    AdType currentAdType = AdType::RewardedVideo;
    std::string visitAdReason;
    // The slot that reported the last reward, and the reward.
    std::weak_ptr<engine::ads::FullScreenAd> mySender;
    engine::ads::Reward myArgs;

    // Process-wide: the pending request survives scene changes.
    static inline engine::PerEngine<bool> shouldEarnRewardByVisitingInterstitial{
        "MyKorvelManager.shouldEarnRewardByVisitingInterstitial", false};
    static inline engine::PerEngine<bool> showAdCalled{"MyKorvelManager.showAdCalled", false};
    static inline engine::PerEngine<int> visitAdReasonCost{"MyKorvelManager.visitAdReasonCost", 0};
    static inline engine::PerEngine<bool> statoraInited{"MyKorvelManager.statoraInited", false};
    static inline engine::PerEngine<bool> rewardedVideoRewarded{"MyKorvelManager.rewardedVideoRewarded",
                                                                false};
    // The ad network's ids as the maker registered them, and its public test units.
    static const std::string KORVEL_APP_ID, KORVEL_BANNER, KORVEL_INTERSTITIAL, KORVEL_REWARDED,
        KORVEL_HOURLY_REWARDED, KORVEL_TEST_BANNER, KORVEL_TEST_INTERSTITIAL, KORVEL_TEST_REWARDED;

    MyKorvelManager();

    void OnCreate() override;
    void Start() override;

    // True when an ad is now on its way to the screen. When none is ready the request is
    // settled at once (loads start for next time): a load that ends later shows nothing.
    // `onPaid` (rewarded requests only) runs once the request's coins have been paid: the
    // video watched to the end, or the interstitial that stood in for it closed. A request
    // that pays nothing, or that a later request replaces, never calls it.
    bool ShowAds(AdType adType, const std::string& visitAdReason, int cost,
                 std::function<void()> onPaid = {});
    // Whether a rewarded request of this type would show something now: its video, or the
    // interstitial that stands in for it.
    bool VideoReady(AdType adType) const;
    void LoadAds(AdType adType);
    void RequestInterstitial();
    void RequestRewarded();
    void RequestHourlyRewarded();
    void LoadInterstitial();
    void LoadRewarded();
    void LoadHourlyRewarded();
    void RequestBanner();
    void LoadBanner();
    void hideBanner();
    void unHideBanner();
    void DestroyInterstitial();
    void InitStatora();

    // ---- interstitial events ----
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    // ---- rewarded events (both slots) ----
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleUserEarnedReward(const std::weak_ptr<engine::ads::FullScreenAd>& sender,
                                const engine::ads::Reward& reward);
    void HandleRewardedAdClosed();

  private:
    std::function<void()> onPaid_;  // of the pending rewarded request
    void PaidForRequest();
    Ad NewRewardedSlot(const std::string& unitId);
    void PayCoins(int amount);
    void ReportInterstitialAsRewarded();
};

}  // namespace harfriz
