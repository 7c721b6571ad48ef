// The four reminder notifications the daily gift window plans on every start: one, two,
// three and seven days ahead, each with a random title and message from the tunables.
#pragma once

#include <string>

namespace harfriz::reminders {

// A uniformly random element of ShareResource::notifTitles / notifMessages ("" when empty).
std::string GetNotifTitle();
std::string GetNotifMessage();
// Cancels the reminders "Day1", "Day2", "Day3", "Day7" by their stored codes, in that order.
void ClearNotifs();
// Plans them again, after 86400, 172800, 259200 and 604800 s, each with a fresh title and
// message drawn just before it.
void CreateNotifs();
// ClearNotifs() then CreateNotifs().
void ManageNotifs();
// At quit: with the "notification" setting off, ClearNotifs().
void OnQuit();

}  // namespace harfriz::reminders
