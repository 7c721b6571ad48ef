/*
 * Hands a text to the Android plugin through the Java bridge. The public calls differ only in the
 * method name and share CallPlugin.
 */
#include "progress/AndroidBridge.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/JavaBridge.h"
#include "progress/LocalNotificationManager.h"

namespace harfriz {

namespace {

// Creating the object and calling it both sit inside the try, so a JavaError from either is logged
// with the method name.
void CallPlugin(const char* method, const std::string& txt) {
    try {
        engine::java::ObjectRef plugin =
            engine::Engine::Get().java().New(LocalNotificationManager::kPluginClass);
        engine::java::Bridge::Call(plugin, method, {txt});
    } catch (const engine::java::JavaError& e) {
        engine::Log::Error(std::string("share: ") + method + " failed: " + e.what());
    }
}

}  // namespace

void AndroidBridge::SendSms(const std::string& txt) {
    CallPlugin("ShareSMS", txt);
}
void AndroidBridge::SendEmail(const std::string& txt) {
    CallPlugin("ShareEmail", txt);
}
void AndroidBridge::SendText(const std::string& txt) {
    CallPlugin("ShareText", txt);
}

}  // namespace harfriz
