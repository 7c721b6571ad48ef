#include "store/OrvexReplies.h"

#include <algorithm>
#include <limits>

namespace harfriz {
namespace {

using nlohmann::json;

// Thrown on the first field that is missing or of the wrong kind; ends the reading.
struct Malformed {};

int IntField(const json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end() || !it->is_number_integer()) throw Malformed{};
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) throw Malformed{};
        return static_cast<int>(v);
    }
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) throw Malformed{};
    return static_cast<int>(v);
}

int OptionalIntField(const json& obj, const char* name) {
    return obj.contains(name) ? IntField(obj, name) : 0;
}

// Absent or null reads as empty; anything else but a text is a fault.
std::string TextField(const json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return "";
    if (!it->is_string()) throw Malformed{};
    return it->get<std::string>();
}

const json& DataArray(const json& reply) {
    if (!reply.is_object()) throw Malformed{};
    auto it = reply.find("data");
    if (it == reply.end() || !it->is_array()) throw Malformed{};
    return *it;
}

}  // namespace

std::vector<LeaderboardRow> ReadLeaderboardRows(const json& reply) {
    std::vector<LeaderboardRow> rows;
    try {
        const json& data = DataArray(reply);
        int owner = kNoOwner;
        try {
            owner = IntField(reply, "account_id");
        } catch (const Malformed&) {
        }
        for (const json& item : data) {
            if (!item.is_object()) throw Malformed{};
            int id = IntField(item, "account_id");
            if (std::any_of(rows.begin(), rows.end(), [id](const LeaderboardRow& r) { return r.accountId == id; }))
                continue;
            LeaderboardRow row;
            row.accountId = id;
            row.isOwner = id == owner;
            row.rank = IntField(item, "rank");
            row.nickname = TextField(item, "nickname");
            row.publicObject = TextField(item, "publicObject");
            row.score = IntField(item, "score");
            row.meta1 = OptionalIntField(item, "meta1");
            row.meta2 = OptionalIntField(item, "meta2");
            rows.push_back(std::move(row));
        }
    } catch (const Malformed&) {
    }
    std::stable_sort(rows.begin(), rows.end(), [](const LeaderboardRow& a, const LeaderboardRow& b) { return a.score > b.score; });
    return rows;
}

std::vector<Opponent> ReadOpponents(const json& reply) {
    std::vector<Opponent> out;
    try {
        for (const json& item : DataArray(reply)) {
            if (!item.is_object()) throw Malformed{};
            Opponent o;
            o.account_id = IntField(item, "id");
            o.nickname = TextField(item, "nickname");
            o.publicObject = TextField(item, "publicObject");
            out.push_back(std::move(o));
        }
    } catch (const Malformed&) {
    }
    return out;
}

std::optional<DateTime> ReadServerNow(const json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto it = reply.find("now");
    if (it == reply.end() || !it->is_string()) return std::nullopt;
    return ParseDateTime(it->get<std::string>());
}

std::optional<std::string> ReadLoginToken(const json& reply) {
    if (!reply.is_object()) return std::nullopt;
    auto it = reply.find("loginToken");
    if (it == reply.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) return std::nullopt;
    return it->get<std::string>();
}

}  // namespace harfriz
