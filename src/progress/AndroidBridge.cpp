#include "progress/AndroidBridge.h"

#include "engine/core/Log.h"
#include "progress/LocalNotificationManager.h"

namespace harfriz {

namespace {

void CallPlugin(const char* method, const std::string& txt) {
    // TODO(bridge): new AndroidJavaObject(kPluginClass).Call(method, txt)
    engine::Log::Info(std::string("share: ") + method + " " + txt);
}

}  // namespace

void AndroidBridge::SendSms(const std::string& txt) { CallPlugin("ShareSMS", txt); }
void AndroidBridge::SendEmail(const std::string& txt) { CallPlugin("ShareEmail", txt); }
void AndroidBridge::SendText(const std::string& txt) { CallPlugin("ShareText", txt); }

}  // namespace harfriz
