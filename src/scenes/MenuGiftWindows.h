// The menu scene's windows that earn coins outside the puzzle: the daily gift (the first
// version, or the five-day streak when the setting "daily.streak" is on), the shop and the
// invitation window, with the actions the menu's buttons call.
#pragma once

#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace harfriz {

class DailyPrizeWindow;
class DailyPrizeWindowV2;
class InviteWindow;
class ShopWindow;

struct MenuGiftWindows {
    engine::Ref<DailyPrizeWindow> daily;     // set unless the streak is chosen
    engine::Ref<DailyPrizeWindowV2> streak;  // set when it is
    engine::Ref<ShopWindow> shop;
    engine::Ref<InviteWindow> invite;
    std::function<void()> openShop;  // the hourly video
    std::function<void()> openInvite;
    std::function<void()> openDailyPrize;  // shows the daily gift window that the scene holds
};

// The setting that puts the five-day streak into the menu instead of the gift boxes.
inline constexpr const char* kDailyStreakSetting = "daily.streak";

// Builds the windows under `windows` (a canvas over the menu).
MenuGiftWindows BuildMenuGiftWindows(engine::Transform* windows);

}  // namespace harfriz
