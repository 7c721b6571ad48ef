/*
 * Keeps the planned reminders as one JSON list in the data folder. Plan and Cancel read the whole
 * list, change it in memory and write it back, so the file is the only state. Read and write
 * errors are logged instead of raised, and a reminder is identified by its code, not its tag.
 */
#include "progress/ReminderRecord.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Engine.h"

namespace harfriz {

namespace {

using json = nlohmann::ordered_json;

// Expects the scale that Plan builds: day ordinal times 86400 plus the second of the day. The
// quotient gives the date and the remainder the time, so a remainder of 58805 reads 16:20:05.
std::string LocalText(long long secondsSinceYearOne) {
    const long days = static_cast<long>(secondsSinceYearOne / 86400);
    const long rest = static_cast<long>(secondsSinceYearOne % 86400);
    const engine::Date d = engine::Date::FromOrdinal(days);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s %02ld:%02ld:%02ld", d.ToIso().c_str(), rest / 3600, rest / 60 % 60,
                  rest % 60);
    return buf;
}

void Write(const std::vector<PlannedReminder>& all) {
    json list = json::array();
    for (const PlannedReminder& r : all)
        list.push_back({{"tag", r.tag},
                        {"code", r.code},
                        {"afterSeconds", r.afterSeconds},
                        {"title", r.title},
                        {"message", r.message},
                        {"plannedAt", r.plannedAt},
                        {"showsAt", r.showsAt}});
    try {
        engine::WriteFileAtomic(ReminderRecord::File(), json{{"reminders", list}}.dump(2) + "\n");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("reminders: cannot write the record: ") + e.what());
    }
}

}  // namespace

std::filesystem::path ReminderRecord::File() {
    return engine::Paths::DataFolder() / kFileName;
}

std::vector<PlannedReminder> ReminderRecord::Read() {
    std::vector<PlannedReminder> out;
    const auto path = File();
    std::error_code ec;
    // With an error code this does not throw; a path that cannot be checked counts as no record.
    if (!std::filesystem::exists(path, ec)) return out;
    try {
        const json doc = json::parse(engine::ReadFileToString(path));
        for (const json& r : doc.at("reminders")) {
            PlannedReminder p;
            p.tag = r.at("tag").get<std::string>();
            p.code = r.at("code").get<int>();
            p.afterSeconds = r.at("afterSeconds").get<long long>();
            p.title = r.at("title").get<std::string>();
            p.message = r.at("message").get<std::string>();
            // The two time texts may be missing and become empty, while a missing field read with
            // at() throws and gives up the whole list.
            p.plannedAt = r.value("plannedAt", "");
            p.showsAt = r.value("showsAt", "");
            out.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("reminders: ") + path.filename().string() + " cannot be read (" +
                             e.what() + "); set aside and started again");
        // A failed rename only sets `ec`, so reading still ends normally.
        std::filesystem::rename(path, path.string() + ".corrupt", ec);
        // Drops the entries read before the bad one, so the list is either complete or empty.
        out.clear();
    }
    return out;
}

void ReminderRecord::Plan(const std::string& tag, int code, long long afterSeconds, const std::string& title,
                          const std::string& message) {
    std::vector<PlannedReminder> all = Read();
    // Removing the old entry first puts a replaced reminder at the end, which keeps the list in
    // planning order.
    std::erase_if(all, [code](const PlannedReminder& r) { return r.code == code; });
    const engine::LocalDateTime now = engine::Engine::Get().calendar().Now();
    const long long at =
        static_cast<long long>(now.date.Ordinal()) * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
    all.push_back({tag, code, afterSeconds, title, message, LocalText(at),
                   LocalText(at + std::max(0LL, afterSeconds))});
    Write(all);
}

void ReminderRecord::Cancel(int code) {
    std::vector<PlannedReminder> all = Read();
    // An unknown code leaves the file unwritten.
    if (std::erase_if(all, [code](const PlannedReminder& r) { return r.code == code; }) > 0) Write(all);
}

}  // namespace harfriz
