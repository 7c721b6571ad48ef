// An ad network the test drives by hand: every ad made is kept, and the test decides when
// it loads, fails, pays and closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"

namespace harfriz_test {

// Load just raises a flag, and Fill or Fail ends the loading. A loaded ad is good for one showing:
// Show spends it, and a second Show without another Fill reports "not ready".
class FakeAd : public engine::ads::FullScreenAd {
  public:
    FakeAd(engine::ads::Format f, std::string unit) : format_(f), unit_(std::move(unit)) {}
    engine::ads::Format format() const override { return format_; }
    const std::string& unitId() const override { return unit_; }
    void Load() override { loading = true; }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        if (!loaded) {
            OnAdFailedToShow.Invoke("not ready");
            return;
        }
        // The flags change before the event goes out, so a listener that asks IsLoaded already
        // sees the ad as spent. Fill and Fail keep the same order.
        loaded = false;
        shown = true;
        OnAdOpening.Invoke();
    }
    void Destroy() override {}

    void Fill() {
        loading = false;
        loaded = true;
        OnAdLoaded.Invoke();
    }
    void Fail() {
        loading = false;
        OnAdFailedToLoad.Invoke("No fill");
    }
    // Neither this nor Close checks that the ad is showing; the test keeps the order, with Earn
    // before Close for a video watched to its reward.
    void Earn(const std::string& type, double amount) { OnUserEarnedReward.Invoke({type, amount}); }
    void Close() { OnAdClosed.Invoke(); }

    // Left public for tests to read. Nothing here lowers `shown` again, so it tells whether the ad
    // was ever shown.
    bool loading = false, loaded = false, shown = false;

  private:
    engine::ads::Format format_;
    std::string unit_;
};

class FakeBanner : public engine::ads::BannerAd {
  public:
    void Load() override { loaded = true; }
    void Show() override { hidden = false; }
    void Hide() override { hidden = true; }
    void Destroy() override {}
    // A new banner is not hidden, so Load alone brings it up, while Show on an unloaded one does
    // not.
    bool visible() const override { return loaded && !hidden; }
    bool loaded = false, hidden = false;
};

// Keeps a shared pointer to each ad it hands out, so a test can still inspect an ad that its slot
// has let go.
class FakeAdNetwork : public engine::ads::AdNetwork {
  public:
    void Initialize(const std::string& appId) override { this->appId = appId; }
    std::shared_ptr<engine::ads::FullScreenAd> NewInterstitial(const std::string& unit) override {
        interstitials.push_back(std::make_shared<FakeAd>(engine::ads::Format::Interstitial, unit));
        return interstitials.back();
    }
    std::shared_ptr<engine::ads::FullScreenAd> NewRewarded(const std::string& unit) override {
        rewarded.push_back(std::make_shared<FakeAd>(engine::ads::Format::Rewarded, unit));
        return rewarded.back();
    }
    std::shared_ptr<engine::ads::BannerAd> NewBanner(const std::string&,
                                                     engine::ads::BannerPosition) override {
        banners.push_back(std::make_shared<FakeBanner>());
        return banners.back();
    }
    // The lists never shrink, so this counts all ads made so far, and a difference between two
    // readings counts the new ones.
    size_t made() const { return interstitials.size() + rewarded.size() + banners.size(); }
    // A visible banner shows at the top, as the ad flow asks for it.
    engine::ads::OnScreen onScreen() const override {
        engine::ads::OnScreen s;
        for (const auto& b : banners)
            if (b->visible()) {
                s.banner = true;
                s.bannerPosition = engine::ads::BannerPosition::Top;
            }
        return s;
    }

    std::string appId;
    std::vector<std::shared_ptr<FakeAd>> interstitials, rewarded;
    std::vector<std::shared_ptr<FakeBanner>> banners;
};

// The FakeAd behind a slot of the ad manager.
inline FakeAd& Fake(const std::shared_ptr<engine::ads::FullScreenAd>& ad) {
    // The cast is unchecked: the slot must be filled, and with an ad that FakeAdNetwork made.
    return static_cast<FakeAd&>(*ad);
}

}  // namespace harfriz_test
