#include "menus/SaveFailureNotice.h"

#include "engine/platform/StorageFailures.h"
#include "menus/DialogueWindow.h"
#include "text/Strings.h"

namespace harfriz {

std::string SaveFailureNotice::Message(const std::string& where) {
    return Strings::Get("dialog.saveFailed") + "\n" + Strings::Format("dialog.saveFailedWhere", {where});
}

void SaveFailureNotice::Update() {
    auto failure = engine::StorageFailures::TakeUnannounced();
    if (!failure) return;
    DialogueWindow::Show(
        Message(failure->where.string()), Strings::Get("dialog.saveFailedTitle"), [] {},
        Window::ButtonColor::Green, Strings::Get("button.ok"), nullptr, Window::ButtonColor::Red, "",
        nullptr);
}

}  // namespace harfriz
