// What the engine asks of the operating system through its back end: the clock the frames
// run on, opening a link, and the clipboard.
#pragma once

#include <string>

namespace engine {

class SystemServices {
  public:
    virtual ~SystemServices() = default;
    // Seconds on the back end's clock (manual in the headless back end).
    virtual double Now() = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
};

}  // namespace engine
