// The shop, invitation and daily prize windows of the menu, wired to the home page's
// shop, invitation and gift buttons.
#include "menus/MainPage.h"
#include "scenes/MenuGiftWindows.h"
#include "scenes/MenuScene.h"

namespace harfriz {

void BuildMenuShopWindows(MenuScene& scene) {
    MenuGiftWindows w = BuildMenuGiftWindows(scene.windowCanvas);
    scene.mainPage->openShop = w.openShop;
    scene.mainPage->openInvite = w.openInvite;
    scene.mainPage->openDailyPrize = w.openDailyPrize;
}

}  // namespace harfriz
