// The menu scene's manager: a player who has not finished the tutorial goes straight into
// it, the banner is hidden, the hourly video is offered from a menu control, and the `tv`
// indicator plays whenever an advertisement has finished loading.
//
// The ad flow fills the two hooks (showAdHook, hideBannerHook) when it exists; until then
// ShowAd() only logs that no video can be shown.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerEngine.h"
#include "engine/core/Ref.h"

namespace harfriz {

class MainMenuManager : public engine::Behaviour {
  public:
    static inline engine::PerEngine<engine::Ref<MainMenuManager>> instance{"MainMenuManager.instance"};
    engine::Ref<engine::SceneObject> tv;  // its default animation says "a video is ready"

    // The ad flow's entry: (adType, visitAdReason, cost); AdType HourlyRewardedVideo = 1.
    // Returns false when no video was ready.
    static inline engine::PerEngine<std::function<bool(int adType, const std::string& reason, int cost)>>
        showAdHook{"MainMenuManager.showAdHook"};
    static inline engine::PerEngine<std::function<void()>> hideBannerHook{"MainMenuManager.hideBannerHook"};

    void OnCreate() override;
    void Start() override;
    // AdsManager.ShowAds(HourlyRewardedVideo, "Hourly", 40).
    void ShowAd();
    // An interstitial or rewarded video has finished loading: log and play `tv`. Nothing
    // without a live manager.
    static void testMethod();
};

}  // namespace harfriz
