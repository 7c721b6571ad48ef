// The desktop's stand-in for the game's own Android plugin, registered on the Java bridge
// under "kestrel.com.kestreljar.Plugin". What a phone does with a composer or a share
// sheet, the desktop does as well as it can:
//   "ShareEmail"(String)  opens a mailto: link whose body is the text (percent-encoded, so
//                         the text can never add a recipient or a header)
//   "ShareSMS"(String), "ShareText"(String)
//                         put the text on the clipboard and say so in a short toast
//   "ShowNotifInTime"(long delay, String title, String message, int code), "CancelNotif"(int code)
//                         plan and cancel a reminder in the desktop's ReminderRecord
#pragma once

#include <string>

namespace engine::java {
class Bridge;
}

namespace harfriz {

// "mailto:?body=<text>" with every byte outside the unreserved set percent-encoded.
std::string MailtoLink(const std::string& body);

void RegisterKestrelPlugin(engine::java::Bridge& bridge);

}  // namespace harfriz
