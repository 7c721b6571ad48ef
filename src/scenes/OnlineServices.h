// The online behaviours a scene holds: the ad flow ("AdsManager": AdsManager and its
// MyKorvelManager), the portal bridge ("ZANDAR") and push messaging ("NimbraManager"), and
// the run-long overlay that shows the desktop's ads and portal login.
#pragma once

namespace harfriz {

class ZANDAR;

struct OnlineServices {
    ZANDAR* zandar = nullptr;
};

OnlineServices AttachOnlineServices();

// The desktop's stand-ins for the Java classes the game reaches (the portal SDK, the game's
// own plugin for sharing and reminders); called
// once per engine, with the scenes.
void RegisterDesktopStandIns();

}  // namespace harfriz
