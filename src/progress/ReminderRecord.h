// The desktop's record of planned reminder notifications: what a phone would show, and when.
// A desktop cannot raise the game's phone reminders, so every reminder that is planned is
// written to "reminders.json" in the data folder, and dropped from it when it is cancelled.
//
// File form (written atomically, UTF-8):
//   {"reminders": [{"tag": "Day1", "code": 5, "afterSeconds": 86400,
//                   "title": "...", "message": "...",
//                   "plannedAt": "2026-12-24 16:20:05", "showsAt": "2026-12-25 16:20:05"}, ...]}
// "tag" is empty for a reminder planned without one. A file that cannot be read is set
// aside as "reminders.json.corrupt" with a warning and the record starts empty.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace harfriz {

struct PlannedReminder {
    std::string tag;
    int code = 0;
    long long afterSeconds = 0;
    std::string title;
    std::string message;
    std::string plannedAt;  // local time, "YYYY-MM-DD HH:MM:SS"
    std::string showsAt;
};

class ReminderRecord {
  public:
    static constexpr const char* kFileName = "reminders.json";
    static std::filesystem::path File();

    // The reminders planned and not cancelled, in planning order.
    static std::vector<PlannedReminder> Read();
    // Adds one (a reminder already recorded under the same code is replaced).
    static void Plan(const std::string& tag, int code, long long afterSeconds, const std::string& title,
                     const std::string& message);
    static void Cancel(int code);
};

}  // namespace harfriz
