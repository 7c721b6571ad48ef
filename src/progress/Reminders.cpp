/*
 * Plans and cancels the reminder notifications by walking one table of delays and tags, so that
 * whatever CreateNotifs plans, ClearNotifs can later name by the same tag.
 */
#include "progress/Reminders.h"

#include <vector>

#include "engine/core/Random.h"
#include "progress/LocalNotificationManager.h"
#include "progress/ShareResource.h"
#include "store/ORVEXAPI.h"
#include "store/SaveRead.h"

namespace harfriz::reminders {

namespace {

struct Reminder {
    long long afterSeconds;
    const char* tag;
};
// A tag renamed here would put reminders already planned under the old one out of reach of
// ClearNotifs.
constexpr Reminder kReminders[] = {{86400, "Day1"}, {172800, "Day2"}, {259200, "Day3"}, {604800, "Day7"}};

std::string AnyOf(const std::vector<std::string>& list) {
    if (list.empty()) return "";
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

std::string GetNotifTitle() {
    return AnyOf(ShareResource::instance()->notifTitles);
}

std::string GetNotifMessage() {
    return AnyOf(ShareResource::instance()->notifMessages);
}

void ClearNotifs() {
    for (const Reminder& r : kReminders) LocalNotificationManager::RemoveLocalNotif(r.tag);
}

void CreateNotifs() {
    for (const Reminder& r : kReminders) {
        std::string title = GetNotifTitle();
        std::string message = GetNotifMessage();
        LocalNotificationManager::AddLocalNotif(r.afterSeconds, title, message, r.tag);
    }
}

void ManageNotifs() {
    // Clearing has to come first: both steps use the same tags, so the reverse order would cancel
    // the reminders just planned.
    ClearNotifs();
    CreateNotifs();
}

void OnQuit() {
    // A missing setting counts as on and leaves the plan standing.
    if (!SaveRead::Bool("notification", true)) ClearNotifs();
}

}  // namespace harfriz::reminders
