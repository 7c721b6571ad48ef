#include "store/OrvexLog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace harfriz {
namespace {

void ReplaceAll(std::string& text, const std::string& what) {
    if (what.empty()) return;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 3))
        text.replace(pos, what.size(), "***");
}

}  // namespace

std::string RedactSecrets(const std::string& text, const std::vector<std::string>& secrets) {
    std::string out = text;
    // Writing JSON back out recurses once per level, so a deep reply (a megabyte of "[") would
    // overflow the stack; the reader itself does not recurse and measures the depth.
    int depth = 0;
    auto j = nlohmann::ordered_json::parse(
        text,
        [&depth](int d, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
            depth = std::max(depth, d);
            return true;
        },
        false);
    if (j.is_object() && depth > kMaxShownDepth)
        return "(a JSON object nested " + std::to_string(depth) + " levels deep, not shown)";
    if (j.is_object()) {
        for (const char* field : {"apikey", "loginToken"})
            if (j.contains(field)) j[field] = "***";
        out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    for (const auto& s : secrets) ReplaceAll(out, s);
    return out;
}

}  // namespace harfriz
