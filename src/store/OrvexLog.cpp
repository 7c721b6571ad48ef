#include "store/OrvexLog.h"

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
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_object()) {
        for (const char* field : {"apikey", "loginToken"})
            if (j.contains(field)) j[field] = "***";
        out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    for (const auto& s : secrets) ReplaceAll(out, s);
    return out;
}

}  // namespace harfriz
