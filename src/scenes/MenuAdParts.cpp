// The ad flow's parts of the menu. Not in this build yet: the video button calls
// MainMenuManager::ShowAd, which logs that no ad flow exists until MainMenuManager::showAdHook
// (and hideBannerHook) are set here.
#include "scenes/MenuScene.h"

namespace harfriz {

void BuildMenuAdParts(MenuScene& scene) { (void)scene; }

}  // namespace harfriz
