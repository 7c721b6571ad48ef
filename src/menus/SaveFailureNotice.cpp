#include "menus/SaveFailureNotice.h"

#include "engine/platform/StorageFailures.h"
#include "menus/DialogueWindow.h"

namespace harfriz {

std::string SaveFailureNotice::Message(const std::string& where) {
    return "پیشرفت بازی ذخیره نمی‌شود (پوشه قابل نوشتن نیست یا جا ندارد). بازی ادامه دارد، ولی پس از بستن آن از دست می‌رود.\n" +
           where;
}

void SaveFailureNotice::Update() {
    auto failure = engine::StorageFailures::TakeUnannounced();
    if (!failure) return;
    DialogueWindow::Show(
        Message(failure->where.string()), "ذخیره نشد", [] {}, Window::ButtonColor::Green, "باشه", nullptr,
        Window::ButtonColor::Red, "", nullptr);
}

}  // namespace harfriz
