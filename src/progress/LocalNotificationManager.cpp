/*
 * Plans and cancels reminders by a running code that links the preferences, the Android plugin and
 * the desktop record. Adding takes the next code, stores it under the tag and then shows the
 * reminder; removing finds the code again through the tag. On Android the code goes to the plugin,
 * elsewhere to ReminderRecord.
 */
#include "progress/LocalNotificationManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/services/JavaBridge.h"
#include "progress/ReminderRecord.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"

namespace harfriz {

namespace {

// A fresh plugin object and one call on it; a failure is logged, never raised.
void CallPlugin(const char* method, const engine::java::Args& args) {
    try {
        engine::java::ObjectRef plugin =
            engine::Engine::Get().java().New(LocalNotificationManager::kPluginClass);
        engine::java::Bridge::Call(plugin, method, args);
    } catch (const engine::java::JavaError& e) {
        engine::Log::Error(std::string("notifications: ") + method + " failed: " + e.what());
    }
}

}  // namespace

bool LocalNotificationManager::OnAndroid() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

void LocalNotificationManager::Init() {
    if (inited) return;
    // The current value is the default, so a missing key leaves the counter as it is.
    notifCode = engine::Prefs::GetInt("NotifCode", notifCode);
    inited = true;
}

void LocalNotificationManager::AddLocalNotif(long long afterSeconds, const std::string& title,
                                             const std::string& message, const std::string& TAG) {
    Init();
    if (!SaveRead::Bool("notification", true)) return;
    notifCode += 1;
    engine::Prefs::SetInt("NotifCode", notifCode);
    // The tag remembers only its newest code. A reminder planned earlier under the same tag is not
    // cancelled here and can no longer be found by tag, so remove it first if it should go.
    engine::Prefs::SetInt(TAG, notifCode);
    try {
        engine::Prefs::Save();
    } catch (const std::exception& e) {
        // A failed save does not stop the reminder from being shown.
        engine::Log::Error(std::string("notifications: the preferences cannot be written: ") + e.what());
    }
    Show(afterSeconds, title, message, notifCode);
    if (!OnAndroid()) ReminderRecord::Plan(TAG, notifCode, afterSeconds, title, message);
}

void LocalNotificationManager::RemoveLocalNotif(const std::string& TAG) {
    Init();
    const int code = engine::Prefs::GetInt(TAG, -1);
    // The tag's entry is kept after a removal, so a second call passes the same code on again.
    if (code == -1) return;
    Remove(code);
    if (!OnAndroid()) ReminderRecord::Cancel(code);
}

void LocalNotificationManager::Show(long long afterSeconds, const std::string& title,
                                    const std::string& message, int code) {
    if (!OnAndroid()) return;
    CallPlugin("ShowNotifInTime", {afterSeconds, title, message, code});
}

void LocalNotificationManager::Remove(int code) {
    if (!OnAndroid()) return;
    CallPlugin("CancelNotif", {code});
}

}  // namespace harfriz
