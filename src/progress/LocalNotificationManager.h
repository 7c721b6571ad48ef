// Reminder notifications planned on the device. The game only hands out a running code per
// notification and remembers the code last used for each tag; the game's Android plugin
// ("kestrel.com.kestreljar.Plugin", methods "ShowNotifInTime" and "CancelNotif") schedules
// and cancels them on a phone.
//
// Engine preferences: "NotifCode" (int, last code handed out) and one int per tag ("Day1",
// ...: the code last planned under it, absent -1). Save store, read only: "notification"
// (bool, absent true), the player's setting. With it off, nothing is planned and no code
// is used.
//
// Off Android, Show and Remove do nothing while codes are still handed out and stored; the
// reminders are written to the desktop's ReminderRecord instead, so a player can see what a
// phone would have shown.
#pragma once

#include <string>

#include "engine/core/PerEngine.h"

namespace harfriz {

class LocalNotificationManager {
  public:
    static inline engine::PerEngine<int> notifCode{"LocalNotificationManager.notifCode", 0};
    static inline engine::PerEngine<bool> inited{"LocalNotificationManager.inited", false};

    static void Init();
    static void AddLocalNotif(long long afterSeconds, const std::string& title, const std::string& message,
                              const std::string& TAG);
    static void RemoveLocalNotif(const std::string& TAG);
    static void Show(long long afterSeconds, const std::string& title, const std::string& message, int code);
    static void Remove(int code);

    // True on a phone, where the plugin really exists.
    static bool OnAndroid();
    static constexpr const char* kPluginClass = "kestrel.com.kestreljar.Plugin";
};

}  // namespace harfriz
