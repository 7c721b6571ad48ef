// A short message at the bottom of the screen that fades away by itself, like a phone's
// toast: "the text is on the clipboard", and such. It takes no pointer presses.
#pragma once

#include <string>

#include "engine/core/Object.h"

namespace harfriz {

class Toast : public engine::Behaviour {
  public:
    static constexpr float kSeconds = 2.5f;
    static constexpr float kFadeSeconds = 0.4f;

    // Shows `text` (logical order, shaped for display) over everything; a toast already
    // showing is replaced. The text also goes to the log.
    static Toast* Show(const std::string& text);

    const std::string& text() const { return text_; }
    void Update() override;

  private:
    std::string text_;
    float age_ = 0;
};

}  // namespace harfriz
