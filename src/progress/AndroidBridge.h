// The game's own Android plugin, "kestrel.com.kestreljar.Plugin", as the sharing buttons
// use it: each call makes a plugin object with no arguments and calls one method with the
// text. "ShareSMS" opens an SMS composer, "ShareEmail" an e-mail composer and "ShareText"
// the system's share sheet. A failed call is logged, never raised.
#pragma once

#include <string>

namespace harfriz {

class AndroidBridge {
  public:
    static void SendSms(const std::string& txt);
    static void SendEmail(const std::string& txt);
    static void SendText(const std::string& txt);
};

}  // namespace harfriz
