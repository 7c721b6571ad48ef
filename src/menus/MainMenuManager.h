// The menu scene's manager: a player who has not finished the tutorial goes straight into
// it, the banner is hidden, the hourly video is offered from a menu control, and the `tv`
// indicator plays whenever an advertisement has finished loading (the ad flow calls
// testMethod through AdsManager::videoReadyIndicator while this scene lives).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace harfriz {

class MainMenuManager : public engine::Behaviour {
public:
    static inline engine::Ref<MainMenuManager> instance;
    engine::Ref<engine::SceneObject> tv;  // its default animation says "a video is ready"

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    // AdsManager.ShowAds(HourlyRewardedVideo, "Hourly", 40) on the registered ad manager.
    void ShowAd();
    // An interstitial or rewarded video has finished loading: log and play `tv`. Nothing
    // without a live manager.
    static void testMethod();
};

}  // namespace harfriz
