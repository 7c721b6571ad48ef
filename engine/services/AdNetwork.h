// The ad network: full-screen ads (interstitial, rewarded) and a banner, each an object
// made for one ad unit id. Every event reaches its listeners on the main thread.
//
// A full-screen ad goes: created -> Load() -> loaded (OnAdLoaded) or failed (OnAdFailedToLoad)
// -> Show() -> OnAdOpening -> [OnUserEarnedReward] -> OnAdClosed. An ad is shown once; after
// it closed it reads as not loaded. Show() on an ad that is not loaded reports
// OnAdFailedToShow and shows nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine::ads {

struct Reward {
    std::string type;
    double amount = 0;
};

enum class Format { Interstitial, Rewarded };

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    virtual Format format() const = 0;
    virtual const std::string& unitId() const = 0;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Drops the ad; no event follows.
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<std::string> OnAdFailedToShow;
    Event<Reward> OnUserEarnedReward;  // rewarded ads only
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

enum class BannerPosition { Top, Bottom };

class BannerAd {
  public:
    virtual ~BannerAd() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual bool visible() const = 0;
    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
};

// What the network has on screen now, for a view that draws it (the desktop network has no
// drawing of its own; a real device's SDK draws itself and reports nothing here).
struct OnScreen {
    bool fullScreen = false;
    Format format = Format::Interstitial;
    std::string unitId;
    float secondsLeft = 0;  // of the countdown
    float length = 0;       // the countdown's full length
    bool rewardEarned = false;
    bool banner = false;  // a loaded banner is shown
    BannerPosition bannerPosition = BannerPosition::Top;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<FullScreenAd> NewInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<FullScreenAd> NewRewarded(const std::string& unitId) = 0;
    virtual std::shared_ptr<BannerAd> NewBanner(const std::string& unitId, BannerPosition position) = 0;

    virtual OnScreen onScreen() const { return {}; }
    // The player closes the full-screen ad on screen (its close button).
    virtual void CloseFullScreen() {}
    // Main thread, once per frame, with the frame's unscaled time.
    virtual void Update(float /*unscaledDelta*/) {}
};

}  // namespace engine::ads
