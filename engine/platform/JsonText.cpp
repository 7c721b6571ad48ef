#include "engine/platform/JsonText.h"

#include <string>

namespace engine {

namespace {

// The library's DOM builder with its errors kept instead of thrown, so that the byte offset
// it knows (and leaves out of a number overflow's message) can be turned into a place.
class Builder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  public:
    explicit Builder(nlohmann::json& out) : json_sax_dom_parser(out, false) {}
    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& ex) {
        failed = true;
        offset = position;
        what = ex.what();
        return false;
    }
    bool failed = false;
    std::size_t offset = 0;
    std::string what;
};

std::string Untagged(std::string what) {
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto close = what.find("] "); close != std::string::npos) what.erase(0, close + 2);
    return what;
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text) {
    nlohmann::json out;
    Builder builder(out);
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!builder.failed) return out;
    std::string what = Untagged(builder.what);
    // Syntax errors name their line and column already; the others get them here.
    if (what.find(" at line ") == std::string::npos) {
        std::size_t line = 1, column = 0;
        const std::size_t end = builder.offset < text.size() ? builder.offset : text.size();
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        what += " at line " + std::to_string(line) + ", column " + std::to_string(column);
    }
    throw JsonTextError(what);
}

}  // namespace engine
