/*
 * Turns parsed JSON replies into rows, opponents, a clock reading and a login token. The field
 * helpers report a fault by throwing Malformed, which the two list readers catch themselves, so a
 * bad reply gives a shorter list. The two single-value readers test the JSON directly and answer
 * nullopt instead.
 */
#include "store/OrvexReplies.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "engine/platform/JsonFields.h"

namespace harfriz {
namespace {

using nlohmann::json;

// Thrown on the first field that is missing or of the wrong kind; ends the reading.
struct Malformed {
    std::string what;
};

// The shared field checker, turned into an early end of the reading.
engine::JsonFields Fields() {
    // IntField and DataArray dereference what Member returns without a null check, so they rely on
    // a fault being thrown here and not merely noted.
    return engine::JsonFields(
        [](const std::string& subject, const std::string& fault) { throw Malformed{subject + " " + fault}; });
}

int IntField(const json& obj, const char* name) {
    auto fields = Fields();
    long long v = 0;
    fields.ReadInteger(*fields.Member(obj, name, name), name, v);
    // Checked before narrowing: 2147483648 ends the reading as out of range instead of becoming
    // some other int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Malformed{std::string(name) + " is out of range"};
    return static_cast<int>(v);
}

int OptionalIntField(const json& obj, const char* name) {
    // Only absence gives 0; a field that is present, even as null, must pass IntField's checks.
    return obj.contains(name) ? IntField(obj, name) : 0;
}

// Absent or null reads as empty; anything else but a text is a fault.
std::string TextField(const json& obj, const char* name) {
    auto it = obj.find(name);
    if (it == obj.end() || it->is_null()) return "";
    std::string out;
    Fields().ReadString(*it, name, out);
    return out;
}

// The result refers into `reply`, which must outlive it.
const json& DataArray(const json& reply) {
    auto fields = Fields();
    fields.IsObject(reply, "reply");
    const json* data = fields.Member(reply, "data", "data");
    fields.IsArray(*data, "data");
    return *data;
}

}  // namespace

std::vector<LeaderboardRow> ReadLeaderboardRows(const json& reply, std::string* fault) {
    std::vector<LeaderboardRow> rows;
    try {
        const json& data = DataArray(reply);
        // No owner unless the reply names one: every id, -1000 too, may be a real row's.
        std::optional<int> owner;
        // This inner try keeps a missing or unreadable owner id from ending the whole reading.
        try {
            owner = IntField(reply, "account_id");
        } catch (const Malformed&) {
        }
        for (const json& item : data) {
            Fields().IsObject(item, "row");
            int id = IntField(item, "account_id");
            // Tested before the other fields are read, so a repeated id is skipped even when the
            // rest of its row is malformed.
            if (std::any_of(rows.begin(), rows.end(),
                            [id](const LeaderboardRow& r) { return r.accountId == id; }))
                continue;
            LeaderboardRow row;
            row.accountId = id;
            row.isOwner = owner && id == *owner;
            row.rank = IntField(item, "rank");
            row.nickname = TextField(item, "nickname");
            row.publicObject = TextField(item, "publicObject");
            row.score = IntField(item, "score");
            row.meta1 = OptionalIntField(item, "meta1");
            row.meta2 = OptionalIntField(item, "meta2");
            // Reached only once every field has been read: a fault in the third row leaves two
            // whole rows, not a partial third.
            rows.push_back(std::move(row));
        }
    } catch (const Malformed& m) {
        // Untouched when nothing is wrong, so a caller that tests it must pass in an empty string.
        if (fault) *fault = m.what.empty() ? "malformed" : m.what;
    }
    // Outside the try, so rows kept after a fault are sorted too. Scores 5, 9, 5 become 9, 5, 5,
    // with the earlier 5 still first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LeaderboardRow& a, const LeaderboardRow& b) { return a.score > b.score; });
    return rows;
}

// Keeps repeated ids and the reply's order, and gives the caller no sign of a fault.
std::vector<Opponent> ReadOpponents(const json& reply) {
    std::vector<Opponent> out;
    try {
        for (const json& item : DataArray(reply)) {
            Fields().IsObject(item, "row");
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
    // The string test must come first, because get_ref throws on a value of another kind.
    if (it == reply.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

}  // namespace harfriz
