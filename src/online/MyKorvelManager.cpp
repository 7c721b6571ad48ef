/*
 * Carries ad requests from ShowAds through to payment. A rewarded request's details are stored, an
 * ad is shown, and its later events settle it: a video records its reward and pays on closing,
 * while an interstitial pays on closing and reports to the portal bridge if it stood in for a
 * video. Slots must be made by the Request methods before the Load methods can fill them, and
 * closing an ad makes and loads new ones. The cost and flags are static and outlive one manager;
 * the type, reason and callback belong to the object.
 */
#include "online/MyKorvelManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "online/AdsManager.h"
#include "online/ZANDAR.h"
#include "progress/GameAnalytics.h"
#include "progress/ResourcesManager.h"

namespace harfriz {

using engine::Log;

const std::string MyKorvelManager::KORVEL_APP_ID = "ca-app-pub-4271936058213470~5203918746";
const std::string MyKorvelManager::KORVEL_BANNER = "ca-app-pub-4271936058213470/1829364750";
const std::string MyKorvelManager::KORVEL_INTERSTITIAL = "ca-app-pub-4271936058213470/7390218465";
const std::string MyKorvelManager::KORVEL_REWARDED = "ca-app-pub-4271936058213470/3058172946";
const std::string MyKorvelManager::KORVEL_HOURLY_REWARDED = "ca-app-pub-4271936058213470/6614029387";
const std::string MyKorvelManager::KORVEL_TEST_BANNER = "ca-app-pub-3940256099942544/6300978111";
const std::string MyKorvelManager::KORVEL_TEST_INTERSTITIAL = "ca-app-pub-3940256099942544/1033173712";
const std::string MyKorvelManager::KORVEL_TEST_REWARDED = "ca-app-pub-3940256099942544/5224354917";

namespace {

// The reason the portal's "more score" button asks for a video with (ZandarWindow).
constexpr const char* kPortalScoreReason = "get_extra_score";

engine::ads::AdNetwork& Network() {
    return engine::Engine::Get().ads();
}

std::string Id(const char* key, const std::string& def) {
    return engine::Settings::GetString(key, def);
}

}  // namespace

// The ids are read once, here, with the constants as defaults; a setting changed later does not
// reach this object.
MyKorvelManager::MyKorvelManager()
    : androidBannerId(Id("ads.android.banner", KORVEL_BANNER)),
      androidInterstitialId(Id("ads.android.interstitial", KORVEL_INTERSTITIAL)),
      androidRewardedId(Id("ads.android.rewarded", KORVEL_REWARDED)),
      androidHourlyRewardedId(Id("ads.android.hourlyRewarded", KORVEL_HOURLY_REWARDED)),
      iosBannerId(Id("ads.ios.banner", KORVEL_BANNER)),
      iosInterstitialId(Id("ads.ios.interstitial", KORVEL_INTERSTITIAL)),
      iosRewardedId(Id("ads.ios.rewarded", KORVEL_REWARDED)),
      iosHourlyRewardedId(Id("ads.ios.hourlyRewarded", KORVEL_HOURLY_REWARDED)) {}

void MyKorvelManager::OnCreate() {
    Network().Initialize(Id("ads.appId", KORVEL_APP_ID));
}

void MyKorvelManager::Start() {
    // Kept on purpose: each slot is made twice and only the last one loaded, as it always was.
    RequestInterstitial();
    RequestInterstitial();
    LoadInterstitial();
    RequestRewarded();
    RequestHourlyRewarded();
    RequestRewarded();
    LoadRewarded();
    RequestHourlyRewarded();
    LoadHourlyRewarded();
    RequestBanner();
    LoadBanner();
    InitStatora();
    // The banner is shown only in the scene with build index 2. This comes after RequestBanner
    // because hiding and showing do nothing while bannerView is null.
    if (engine::SceneManager::ActiveSceneBuildIndex() == 2)
        unHideBanner();
    else
        hideBanner();
}

// ---- slots ------------------------------------------------------------------------

void MyKorvelManager::RequestInterstitial() {
    // Replaces the slot, letting go of any ad it held. The listeners are attached before anyone
    // calls Load, so no loading event is missed.
    interstitial = Network().NewInterstitial(androidInterstitialId);
    // Events can arrive after this object is gone; each listener tests the Ref first and then does
    // nothing.
    engine::Ref<MyKorvelManager> self = this;
    interstitial->OnAdLoaded.AddListener([self] {
        if (self) self->HandleOnAdLoaded();
    });
    interstitial->OnAdFailedToLoad.AddListener([self](const std::string& m) {
        if (self) self->HandleOnAdFailedToLoad(m);
    });
    interstitial->OnAdOpening.AddListener([self] {
        if (self) self->HandleOnAdOpened();
    });
    interstitial->OnAdClosed.AddListener([self] {
        if (self) self->HandleOnAdClosed();
    });
    interstitial->OnAdLeavingApplication.AddListener([self] {
        if (self) self->HandleOnAdLeavingApplication();
    });
}

// Both rewarded slots use these handlers, so except for the reward event, which passes its sender,
// a handler cannot tell which slot it came from.
MyKorvelManager::Ad MyKorvelManager::NewRewardedSlot(const std::string& unitId) {
    Ad ad = Network().NewRewarded(unitId);
    engine::Ref<MyKorvelManager> self = this;
    // Weak on purpose: the listener is stored in the ad itself, and a shared pointer there would
    // make the ad keep itself alive.
    std::weak_ptr<engine::ads::FullScreenAd> sender = ad;
    ad->OnAdLoaded.AddListener([self] {
        if (self) self->HandleRewardedAdLoaded();
    });
    ad->OnAdFailedToLoad.AddListener([self](const std::string& m) {
        if (self) self->HandleRewardedAdFailedToLoad(m);
    });
    ad->OnAdOpening.AddListener([self] {
        if (self) self->HandleRewardedAdOpening();
    });
    ad->OnAdFailedToShow.AddListener([self](const std::string& m) {
        if (self) self->HandleRewardedAdFailedToShow(m);
    });
    ad->OnUserEarnedReward.AddListener([self, sender](engine::ads::Reward r) {
        if (self) self->HandleUserEarnedReward(sender, r);
    });
    ad->OnAdClosed.AddListener([self] {
        if (self) self->HandleRewardedAdClosed();
    });
    return ad;
}

void MyKorvelManager::RequestRewarded() {
    rewardedAd = NewRewardedSlot(androidRewardedId);
}
void MyKorvelManager::RequestHourlyRewarded() {
    hourlyRewardedAd = NewRewardedSlot(androidHourlyRewardedId);
}

void MyKorvelManager::LoadInterstitial() {
    if (interstitial) interstitial->Load();
}
void MyKorvelManager::LoadRewarded() {
    if (rewardedAd) rewardedAd->Load();
}
void MyKorvelManager::LoadHourlyRewarded() {
    if (hourlyRewardedAd) hourlyRewardedAd->Load();
}

void MyKorvelManager::RequestBanner() {
    bannerView = Network().NewBanner(androidBannerId, engine::ads::BannerPosition::Top);
}
void MyKorvelManager::LoadBanner() {
    if (bannerView) bannerView->Load();
}
void MyKorvelManager::hideBanner() {
    if (bannerView) bannerView->Hide();
}
void MyKorvelManager::unHideBanner() {
    if (bannerView) bannerView->Show();
}
void MyKorvelManager::DestroyInterstitial() {
    if (interstitial) interstitial->Destroy();
}

void MyKorvelManager::InitStatora() {
    // The flag is static, so a manager created in a later scene does not start the analytics
    // again.
    if (statoraInited) return;
    statoraInited = true;
    analytics::Start();
}

// Makes a fresh slot and loads it, giving up an ad that was already loaded in the old one. The
// banner has no case of its own here, as Start loads it.
void MyKorvelManager::LoadAds(AdType adType) {
    switch (adType) {
        case AdType::RewardedVideo:
            RequestRewarded();
            LoadRewarded();
            break;
        case AdType::HourlyRewardedVideo:
            RequestHourlyRewarded();
            LoadHourlyRewarded();
            break;
        case AdType::Interstitial:
            RequestInterstitial();
            LoadInterstitial();
            break;
        case AdType::Banner:
            break;
    }
}

// ---- show -------------------------------------------------------------------------

bool MyKorvelManager::VideoReady(AdType adType) const {
    // Uses the same tests as ShowAds for a rewarded request: the hourly type looks at its own
    // slot, other types at the ordinary one, and a loaded interstitial is enough for either.
    const Ad& slot = adType == AdType::HourlyRewardedVideo ? hourlyRewardedAd : rewardedAd;
    return (slot && slot->IsLoaded()) || (interstitial && interstitial->IsLoaded());
}

void MyKorvelManager::PaidForRequest() {
    // The member is emptied before the call, so a callback runs at most once even if it leads back
    // here.
    std::function<void()> paid = std::move(onPaid_);
    onPaid_ = nullptr;
    if (paid) paid();
}

bool MyKorvelManager::ShowAds(AdType adType, const std::string& reason, int cost,
                              std::function<void()> onPaid) {
    // Marks a request as pending; the rewarded failure handlers offer an interstitial only while
    // this is set.
    showAdCalled = true;
    const bool interstitialReady = interstitial && interstitial->IsLoaded();
    // This branch leaves the stored cost, type, reason and callback untouched, so an interstitial
    // shown because a video failed to show can still settle that video's request.
    if (adType == AdType::Interstitial) {
        if (interstitialReady) {
            interstitial->Show();
            return true;
        }
        // Nothing pending: an ad that loads later is not shown over whatever page is up then.
        showAdCalled = false;
        RequestInterstitial();
        LoadInterstitial();
        return false;
    }
    if (adType == AdType::Banner) return false;

    // Stored because the ad ends long after this call returns, and the closing handlers need these
    // values to pay and report.
    visitAdReasonCost = cost;
    currentAdType = adType;
    visitAdReason = reason;
    onPaid_ = std::move(onPaid);

    const bool hourly = adType == AdType::HourlyRewardedVideo;
    Ad& slot = hourly ? hourlyRewardedAd : rewardedAd;
    if (slot && slot->IsLoaded()) {
        // showAdCalled stays true while the video is up, so HandleRewardedAdFailedToShow can still
        // try an interstitial; closing the video clears it.
        slot->Show();
        return true;
    }
    if (!interstitialReady) {
        // Nothing to show now; the player may ask again once the video has loaded. The
        // request ends here, so a load that fails later shows no stand-in in its place.
        showAdCalled = false;
        onPaid_ = nullptr;
        if (hourly) {
            RequestHourlyRewarded();
            LoadHourlyRewarded();
        } else {
            RequestRewarded();
            LoadRewarded();
        }
        return false;
    }
    // Set before Show, because the closing event reads it. An hourly request with cost 40 and no
    // video ready comes this way: closing the interstitial pays 40 coins, reports "daily_gift" and
    // runs the callback.
    shouldEarnRewardByVisitingInterstitial = true;
    interstitial->Show();
    showAdCalled = false;
    return true;
}

// ---- rewarded events --------------------------------------------------------------

void MyKorvelManager::HandleRewardedAdLoaded() {
    Log::Info("Rewarded ad loaded");
    analytics::Design("Video:Ready");
    if (AdsManager::videoReadyIndicator) AdsManager::videoReadyIndicator();
}

void MyKorvelManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    analytics::Design("Video:NotAvailable");
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
    if (showAdCalled) {
        ShowAds(AdType::Interstitial, "", visitAdReasonCost);
        Log::Info("rewarded can not display so display interstitial");
        // ShowAds sets the flag again by itself, so it has to be cleared after that call, not
        // before.
        showAdCalled = false;
    }
}

void MyKorvelManager::HandleRewardedAdOpening() {
    Log::Info("HandleRewardedAdOpening event received");
    analytics::Design("Video:Started");
}

void MyKorvelManager::HandleRewardedAdFailedToShow(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
    if (showAdCalled) {
        shouldEarnRewardByVisitingInterstitial = true;
        ShowAds(AdType::Interstitial, "", visitAdReasonCost);
        showAdCalled = false;
    }
}

void MyKorvelManager::HandleUserEarnedReward(const std::weak_ptr<engine::ads::FullScreenAd>& sender,
                                             const engine::ads::Reward& reward) {
    // Only notes the reward. HandleRewardedAdClosed pays it, so a video closed without this event
    // pays nothing.
    rewardedVideoRewarded = true;
    mySender = sender;
    myArgs = reward;
}

void MyKorvelManager::HandleRewardedAdClosed() {
    Log::Info("HandleRewardedAdClosed event received");
    showAdCalled = false;
    // Both rewarded slots are remade whichever one closed, so the next request of either type has
    // a video on the way.
    RequestRewarded();
    LoadRewarded();
    RequestHourlyRewarded();
    LoadHourlyRewarded();
    if (rewardedVideoRewarded) {
        // A reward of type "daily_rewarded" pays the network's own amount with the fraction
        // dropped, so 12.9 pays 12. Any other type pays the cost given to ShowAds, such as 40.
        const int amount =
            myArgs.type == "daily_rewarded" ? static_cast<int>(std::trunc(myArgs.amount)) : visitAdReasonCost;
        PayCoins(amount);
        analytics::Design("Video:Completed");
        // Cleared so that the next video, if closed early, is not paid on the strength of this
        // one.
        rewardedVideoRewarded = false;
        // The portal's own videos (more score) reward through the bridge, not in coins.
        if (visitAdReason == kPortalScoreReason)
            if (ZANDAR* bridge = ZANDAR::p.get()) bridge->onRewardedVideoAdRewarded(mySender, myArgs);
        PaidForRequest();
    }
    onPaid_ = nullptr;  // closed early: the request is over, unpaid
}

// ---- interstitial events ----------------------------------------------------------

void MyKorvelManager::HandleOnAdLoaded() {
    Log::Info("Interstitial ad loaded");
    if (AdsManager::videoReadyIndicator) AdsManager::videoReadyIndicator();
}

void MyKorvelManager::ReportInterstitialAsRewarded() {
    if (!shouldEarnRewardByVisitingInterstitial) return;
    shouldEarnRewardByVisitingInterstitial = false;
    ZANDAR* bridge = ZANDAR::p.get();
    if (!bridge) return;
    // An ordinary request passes its own reason on, for example "get_extra_score"; an hourly one
    // is reported as "daily_gift" whatever its reason was.
    if (currentAdType == AdType::RewardedVideo)
        bridge->onDisplayInterstitialAsRewarded(visitAdReason);
    else if (currentAdType == AdType::HourlyRewardedVideo)
        bridge->onDisplayInterstitialAsRewarded("daily_gift");
}

void MyKorvelManager::HandleOnAdFailedToLoad(const std::string& message) {
    Log::Info("HandleFailedToReceiveAd event received with message: " + message);
    ReportInterstitialAsRewarded();
}

void MyKorvelManager::HandleOnAdOpened() {
    Log::Info("HandleAdOpened event received");
}

void MyKorvelManager::HandleOnAdLeavingApplication() {
    Log::Info("HandleAdLeavingApplication event received");
}

void MyKorvelManager::HandleOnAdClosed() {
    PayCoins(visitAdReasonCost);
    ReportInterstitialAsRewarded();
    // Matches the test in PayCoins: with a cost of 0 or less no coins moved, so the paid callback
    // is not run from here.
    if (visitAdReasonCost > 0) PaidForRequest();
    Log::Info("HandleAdClosed event received");
    // Starts on the next interstitial now, so that later requests can find one loaded.
    RequestInterstitial();
    LoadInterstitial();
}

void MyKorvelManager::PayCoins(int amount) {
    if (amount <= 0) return;  // nothing moves, nothing to report
    // The wallet object is preferred while one exists; the static call covers the other case, so
    // the amount is credited by exactly one of the two.
    if (ResourcesManager* wallet = ResourcesManager::p.get())
        wallet->EarnCoin(amount);
    else
        // A scene without a wallet still keeps what the player earned.
        ResourcesManager::EarnCoinStored(amount);
    // One event per payment, with what was paid (a video, or an interstitial standing in).
    analytics::Source("Coin", static_cast<float>(amount), "Video", "Korvel");
}

}  // namespace harfriz
