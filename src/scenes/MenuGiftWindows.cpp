/*
 * Builds the shop, the invitation and one of two daily gift windows under the given parent, the
 * choice resting on a stored setting that counts as off when absent, and returns them with the
 * actions that show them.
 */
#include "scenes/MenuGiftWindows.h"

#include "engine/platform/Settings.h"
#include "menus/DailyPrizeWindow.h"
#include "menus/DailyPrizeWindowV2.h"
#include "menus/InviteWindow.h"
#include "menus/ShopWindow.h"

namespace harfriz {

MenuGiftWindows BuildMenuGiftWindows(engine::Transform* windows) {
    MenuGiftWindows w;
    w.shop = ShopWindow::Build(windows);
    w.invite = InviteWindow::Build(windows);
    if (engine::Settings::GetBool(kDailyStreakSetting, false))
        w.streak = DailyPrizeWindowV2::Build(windows);
    else
        w.daily = DailyPrizeWindow::Build(windows);
    // The actions hold copies of the references, since `w` is a local. Whichever gift window was
    // not built stays unset, so openDailyPrize shows just the other.
    auto shop = w.shop;
    auto invite = w.invite;
    auto daily = w.daily;
    auto streak = w.streak;
    w.openShop = [shop] {
        if (shop) shop->Show();
    };
    w.openInvite = [invite] {
        if (invite) invite->Show();
    };
    w.openDailyPrize = [daily, streak] {
        if (daily) daily->Show();
        if (streak) streak->Show();
    };
    return w;
}

}  // namespace harfriz
