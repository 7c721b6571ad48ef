#include "menus/SaveFailureNotice.h"

#include "engine/platform/StorageFailures.h"
#include "menus/DialogueWindow.h"

namespace harfriz {

std::string SaveFailureNotice::Message(const std::string& where) {
    return "پیشرفت بازی ذخیره نمی‌شود (پوشه قابل نوشتن نیست یا جا ندارد). بازی ادامه دارد، ولی پس از بستن آن از دست می‌رود.\n" +
           where;
}

void SaveFailureNotice::Update() {
    // A dialog that went with its page before the player closed it is shown again on the next.
    if (shown_) return;
    auto failure = engine::StorageFailures::Unannounced();
    if (!failure) return;
    shown_ = DialogueWindow::Show(
        Message(failure->where.string()), "ذخیره نشد", [] { engine::StorageFailures::Acknowledge(); },
        Window::ButtonColor::Green, "باشه", nullptr, Window::ButtonColor::Red, "",
        [] { engine::StorageFailures::Acknowledge(); });
}

}  // namespace harfriz
