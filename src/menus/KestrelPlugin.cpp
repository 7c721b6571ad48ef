/*
 * Answers the plugin calls that the game makes through the Java bridge, using desktop means.
 * RegisterKestrelPlugin registers a class whose constructor builds a table of named methods; each
 * one checks its argument count and then forwards to the URL opener, the clipboard or
 * ReminderRecord.
 */
#include "menus/KestrelPlugin.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/JavaBridge.h"
#include "menus/Toast.h"
#include "progress/LocalNotificationManager.h"
#include "progress/ReminderRecord.h"
#include "text/Strings.h"

namespace harfriz {

namespace java = engine::java;

std::string MailtoLink(const std::string& body) {
    std::string out = "mailto:?body=";
    for (unsigned char c : body) {
        // Spelled out as ASCII ranges so that the result doesn't depend on the locale. Everything
        // else is escaped byte by byte: "a b&c" becomes "a%20b%26c", and "é" becomes "%C3%A9".
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // Exactly enough for '%', two hex digits and the terminating null. `c` must stay
            // unsigned, or bytes from 0x80 up could print as more than two digits.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

namespace {

void CopyWithToast(const std::string& text) {
    engine::Application::SetClipboardText(text);
    Toast::Show(Strings::Get("invite.copied"));
}

java::ObjectRef MakePlugin() {
    // The object keeps no state of its own, as the lambdas capture nothing; several instances
    // therefore act on the same reminders.
    auto p = std::make_shared<java::TableObject>(LocalNotificationManager::kPluginClass);
    p->Def("ShareEmail", [](const java::Args& a) {
        java::ExpectArgs("ShareEmail", a, 1);
        engine::Application::OpenURL(MailtoLink(a[0].AsString()));
        return java::Value();
    });
    p->Def("ShareSMS", [](const java::Args& a) {
        java::ExpectArgs("ShareSMS", a, 1);
        CopyWithToast(a[0].AsString());
        return java::Value();
    });
    p->Def("ShareText", [](const java::Args& a) {
        java::ExpectArgs("ShareText", a, 1);
        CopyWithToast(a[0].AsString());
        return java::Value();
    });
    p->Def("ShowNotifInTime", [](const java::Args& a) {
        java::ExpectArgs("ShowNotifInTime", a, 4);
        // The order changes here: the caller passes delay, title, message, code, while Plan takes
        // the code ahead of the delay.
        ReminderRecord::Plan("", a[3].AsInt(), a[0].AsLong(), a[1].AsString(), a[2].AsString());
        return java::Value();
    });
    p->Def("CancelNotif", [](const java::Args& a) {
        java::ExpectArgs("CancelNotif", a, 1);
        ReminderRecord::Cancel(a[0].AsInt());
        return java::Value();
    });
    return p;
}

}  // namespace

void RegisterKestrelPlugin(java::Bridge& bridge) {
    java::ClassDef def;
    // The constructor takes no arguments, and each construction gets a new object.
    def.construct = [](const java::Args& a) {
        java::ExpectArgs("Plugin()", a, 0);
        return MakePlugin();
    };
    bridge.Register(LocalNotificationManager::kPluginClass, std::move(def));
}

}  // namespace harfriz
