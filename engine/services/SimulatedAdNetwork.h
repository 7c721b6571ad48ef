// The desktop's ad network. It behaves like a real one: a load finishes on a worker thread
// after "ads.loadDelay" seconds (default 1) and fills with the probability "ads.fillRate"
// (0..1, default 1), else fails with "No fill"; the result is delivered on the main thread.
// A shown ad is a full-screen countdown of "ads.videoSeconds" (default 5) for a rewarded
// video or "ads.interstitialSeconds" (default 3) for an interstitial, in unscaled time. A
// rewarded video pays its reward ("ads.rewardType", default "coins"; "ads.rewardAmount",
// default 10) when the countdown ends; closing it before earns nothing. Closing is the
// player's (CloseFullScreen, the overlay's close button). Only one full-screen ad shows at
// a time; the banner is visible once loaded and shown. The banner fills only with "ads.banner"
// true (default false: a desktop player sees no strip). Settings are read at each load and
// show, so a run can change them. "ads.seed" (an integer) makes the fill draws repeatable; they never touch
// the game's random sequence.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/platform/MainThread.h"
#include "engine/platform/Worker.h"
#include "engine/services/AdNetwork.h"

namespace engine::ads {

class SimulatedAdNetwork : public AdNetwork {
  public:
    explicit SimulatedAdNetwork(MainThreadQueue& mainThread);
    ~SimulatedAdNetwork() override;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<FullScreenAd> NewInterstitial(const std::string& unitId) override;
    std::shared_ptr<FullScreenAd> NewRewarded(const std::string& unitId) override;
    std::shared_ptr<BannerAd> NewBanner(const std::string& unitId, BannerPosition position) override;

    OnScreen onScreen() const override;
    void CloseFullScreen() override;
    void Update(float unscaledDelta) override;

    bool initialized() const { return initialized_; }

    class SimAd;
    class SimBanner;

  private:
    friend class SimAd;
    friend class SimBanner;
    // Runs the fill draw on the worker and delivers `done(filled)` on the main thread.
    void StartLoad(std::function<void(bool filled)> done);
    bool Show(const std::shared_ptr<SimAd>& ad);

    MainThreadQueue::Poster main_;
    std::shared_ptr<bool> alive_;
    std::mt19937 random_;
    bool seeded_ = false;
    bool initialized_ = false;
    std::shared_ptr<SimAd> showing_;
    float secondsLeft_ = 0, length_ = 0;
    bool rewardEarned_ = false;
    std::vector<std::weak_ptr<SimBanner>> banners_;
    std::unique_ptr<Worker> worker_;  // last: stopped first, before the state its jobs use
};

}  // namespace engine::ads
