// The shop, invitation and daily prize windows of the menu. Not in this build yet: the home
// page's shop, invitation and gift buttons log that the window is missing. A window built
// here wires itself to scene.mainPage->openShop, openInvite and openDailyPrize.
#include "scenes/MenuScene.h"

namespace harfriz {

void BuildMenuShopWindows(MenuScene& scene) { (void)scene; }

}  // namespace harfriz
