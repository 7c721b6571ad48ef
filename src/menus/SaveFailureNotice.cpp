#include "menus/SaveFailureNotice.h"

#include "engine/platform/StorageFailures.h"
#include "menus/DialogueWindow.h"
#include "text/Strings.h"

namespace harfriz {

std::string SaveFailureNotice::Message(const std::string& where) {
    return Strings::Get("dialog.saveFailed") + "\n" + Strings::Format("dialog.saveFailedWhere", {where});
}

void SaveFailureNotice::Update() {
    // A dialog that went with its page before the player closed it is shown again on the next.
    if (shown_) return;
    auto failure = engine::StorageFailures::Unannounced();
    if (!failure) return;
    shown_ = DialogueWindow::Show(
        Message(failure->where.string()), Strings::Get("dialog.saveFailedTitle"),
        [] { engine::StorageFailures::Acknowledge(); }, Window::ButtonColor::Green, Strings::Get("button.ok"),
        nullptr, Window::ButtonColor::Red, "", [] { engine::StorageFailures::Acknowledge(); });
}

}  // namespace harfriz
