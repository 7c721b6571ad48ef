/*
 * Answers the game's backend requests over HTTP on the local machine and keeps a list of the
 * latest exchanges. The handler set up in Start collects the raw body, Respond finds the
 * inputParams field in it or in the query, and Serve decodes that from Base64 to JSON, checks the
 * key and the login token and calls the database. Handle enters at Serve without HTTP. A fault
 * found on the way is thrown as Refused and turned into a JSON error in one place, at the end of
 * Serve. The exchange list is shared between requests and guarded by a mutex. Start must have run
 * before Url gives a usable address.
 */
#include "BackendServer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "HttpLoop.h"
#include "engine/platform/Hash.h"
#include "engine/platform/JsonFields.h"

namespace harfriz::server {
namespace {

using nlohmann::json;

// Counted on the raw body, before any decoding. The largest text allowed, 512 KB of preferences,
// grows by a third in Base64 to about 683 KB, and escapes add to that.
constexpr size_t kMaxBody = 1 << 20;
constexpr size_t kMaxName = 128;  // nicknames, board tags
constexpr size_t kMaxPublicObject = 16 << 10;
constexpr size_t kMaxPrefrences = 512 << 10;
constexpr int kBoardRows = 100;
constexpr int kMaxOpponents = 50;
// 101 board rows of 8 KB objects, 768-byte nicknames and their numbers stay under 1 MB.
constexpr size_t kMaxListedObject = 8 << 10;

// A request the server refuses, with the status and the reason it answers.
struct Refused {
    int status;
    std::string reason;
};

// Compares in time that does not depend on where the texts differ.
bool SameSecret(const std::string& given, const std::string& expected) {
    // The loop below reads both texts by the same index, so it needs equal lengths.
    if (given.size() != expected.size()) return false;
    unsigned char diff = 0;
    // Differing bits pile up in diff and there is no early exit, so a wrong first letter takes as
    // long as a wrong last one.
    for (size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return diff == 0;
}

// The shared field checker; its first complaint refuses the request with status 400.
engine::JsonFields Fields() {
    // The callback throws instead of returning, so reading stops at the first fault. Text and Int
    // rely on this: they dereference what Member returns without a test of their own.
    return engine::JsonFields([](const std::string& subject, const std::string& fault) {
        throw Refused{400, "\"" + subject + "\" " + fault};
    });
}

std::string Text(const json& req, const char* name, size_t maxBytes, bool allowEmpty = true) {
    auto fields = Fields();
    std::string s;
    fields.ReadString(*fields.Member(req, name, name), name, s);
    // Bytes are counted, not letters: 64 letters of two bytes each fill a limit of 128.
    if (s.size() > maxBytes) throw Refused{400, std::string("\"") + name + "\" is too long"};
    if (!allowEmpty && s.empty()) throw Refused{400, std::string("\"") + name + "\" must not be empty"};
    return s;
}

int Int(const json& req, const char* name) {
    auto fields = Fields();
    long long v = 0;
    const json& value = *fields.Member(req, name, name);
    // A whole number too long for 64 bits reads as a float: it is too large, not a fraction.
    if (value.is_number_float() && std::isfinite(value.get<double>()) &&
        value.get<double>() == std::floor(value.get<double>()) && std::fabs(value.get<double>()) >= 9.2e18)
        throw Refused{400, std::string("\"") + name + "\" is out of range"};
    fields.ReadInteger(value, name, v);
    // The value was read as 64 bits so that one such as 3000000000 is still intact here and can be
    // refused, rather than wrapped into an int.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw Refused{400, std::string("\"") + name + "\" is out of range"};
    return static_cast<int>(v);
}

// The bytes a text takes as a JSON string in a reply, without its quotes.
size_t JsonSize(const std::string& s) {
    // Must count as kEscapes and BoardReply::String write, because the two lists apply the same
    // size limit by different routes. A quote followed by a line feed counts 4, and the byte 0x01
    // counts 6.
    size_t n = 0;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\' || c == '\b' || c == '\f' || c == '\n' || c == '\r' || c == '\t')
            n += 2;
        else if (c < 0x20)
            n += 6;  // \u00XX
        else
            ++n;
    }
    return n;
}

// A player's public object as a board or a match lists it.
const std::string& Listed(const std::string& publicObject) {
    // Static because a reference to it is returned. The other result refers to the argument, so
    // the caller must keep that alive while using it.
    static const std::string none;
    return JsonSize(publicObject) <= kMaxListedObject ? publicObject : none;
}

// How json::dump writes each byte inside a string: as it is (0), as \u00XX ('u'), or as a
// backslash and this letter. Texts here are valid UTF-8: they came in through the JSON reader.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> e{};
    // Runs first, because the lines below replace some of these entries with their short forms.
    // Bytes from 0x80 up stay 0, so UTF-8 letters pass through unchanged.
    for (int c = 0; c < 0x20; ++c) e[c] = 'u';
    e['"'] = '"';
    e['\\'] = '\\';
    e['\b'] = 'b';
    e['\f'] = 'f';
    e['\n'] = 'n';
    e['\r'] = 'r';
    e['\t'] = 't';
    return e;
}();

// A board's reply, written as its rows are read: the same text as json::dump gives (keys in its
// order), without a json value or a copy of each row in between. Room for a whole row is made
// before it is written, so that no byte needs a check of its own.
class BoardReply {
  public:
    explicit BoardReply(int64_t account) {
        Room(16 << 10);
        Put("{\"account_id\":");
        Int(account);
        Put(",\"data\":[");
    }
    void Add(const BoardRow& e) {
        // The row's own text, five numbers, and every byte of its texts escaped at most.
        Room(200 + 6 * (e.nickname.size() + e.publicObject.size()));
        // The comma goes before every row but the first, so Finish has no trailing one to remove.
        if (rows_++ > 0) *at_++ = ',';
        Put("{\"account_id\":");
        Int(e.accountId);
        Put(",\"meta1\":");
        Int(e.meta1);
        Put(",\"meta2\":");
        Int(e.meta2);
        Put(",\"nickname\":");
        String(e.nickname);
        Put(",\"publicObject\":");
        // Remembers where the text starts, so that an object over the limit can be taken back.
        // Measuring after writing saves a separate pass over each object.
        char* object = at_;
        String(e.publicObject);
        // The 2 takes off the surrounding quotes, which JsonSize does not count either; a match
        // therefore cuts off at the same size.
        if (static_cast<size_t>(at_ - object) - 2 > kMaxListedObject) {  // listed as an empty text
            at_ = object;
            Put("\"\"");
        }
        Put(",\"rank\":");
        Int(e.rank);
        Put(",\"score\":");
        Int(e.score);
        *at_++ = '}';
    }
    // Closes the array and the object, so it is called once, after the last Add.
    std::string Finish() {
        Room(2);
        Put("]}");
        return std::string(buf_.get(), at_);
    }

  private:
    // Makes sure n more bytes fit after at_. Int, Put and String write without a check, so every
    // write must be covered by an earlier call. In Add the fixed text and quotes take 83 bytes and
    // five numbers at most 100, which stays within the 200; a byte of text becomes at most 6.
    void Room(size_t n) {
        size_t used = static_cast<size_t>(at_ - buf_.get());
        if (size_ - used >= n) return;
        // At least doubling keeps the total copying in proportion to the reply's length, however
        // many rows arrive.
        size_t size = std::max(2 * size_, used + n);
        // The memory is left unset, since each byte is written before it is read.
        auto grown = std::make_unique_for_overwrite<char[]>(size);
        if (used > 0) std::memcpy(grown.get(), buf_.get(), used);
        buf_ = std::move(grown);
        size_ = size;
        // at_ pointed into the old buffer, so it is placed at the same offset in the new one.
        at_ = buf_.get() + used;
    }
    template <size_t N>
    void Put(const char (&text)[N]) {
        std::memcpy(at_, text, N - 1);
        at_ += N - 1;
    }
    // 20 characters hold any 64-bit number: 19 digits and a minus sign.
    void Int(int64_t v) { at_ = std::to_chars(at_, at_ + 20, v).ptr; }
    void String(std::string_view s) {
        static const char* hex = "0123456789abcdef";
        *at_++ = '"';
        for (char ch : s) {
            auto c = static_cast<unsigned char>(ch);
            char e = kEscapes[c];
            if (e == 0) {
                *at_++ = ch;
            } else if (e == 'u') {
                Put("\\u00");
                *at_++ = hex[c >> 4];
                *at_++ = hex[c & 15];
            } else {
                *at_++ = '\\';
                *at_++ = e;
            }
        }
        *at_++ = '"';
    }

    std::unique_ptr<char[]> buf_;
    size_t size_ = 0;
    char* at_ = nullptr;
    size_t rows_ = 0;
};

json Error(const std::string& reason) {
    return json{{"error", reason}};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding, so "a%2Bb+c" becomes "a+b c". A plus sign in Base64 must therefore arrive
// as %2B, or it turns into a space. An escape that is cut short or not hexadecimal throws, which
// Respond turns into a 400.
std::string FormDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            // Both digits must lie inside the text before either is read. A failed first digit
            // skips the second, so one test of lo covers every case.
            int hi = i + 2 < s.size() ? HexDigit(s[i + 1]) : -1;
            int lo = hi >= 0 ? HexDigit(s[i + 2]) : -1;
            if (lo < 0) throw std::invalid_argument("a broken %-escape");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

// The first field with the name wins, and a name without "=" gives an empty text, not nullopt.
// Names are decoded before they are compared, so a broken escape in an earlier name throws, while
// the values of skipped fields are not decoded.
std::optional<std::string> FormField(const std::string& form, const std::string& name) {
    std::string_view rest = form;
    while (!rest.empty()) {
        size_t amp = rest.find('&');
        std::string_view field = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        size_t eq = field.find('=');
        if (FormDecode(field.substr(0, eq)) != name) continue;
        return eq == std::string_view::npos ? std::string() : FormDecode(field.substr(eq + 1));
    }
    return std::nullopt;
}

// Parameters after the semicolon, outer spaces and letter case are ignored: "
// Application/X-WWW-Form-Urlencoded ; charset=utf-8" counts as a form.
bool IsFormType(const std::string& contentType) {
    std::string type = contentType.substr(0, contentType.find(';'));
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    type.erase(type.begin(), std::find_if(type.begin(), type.end(), notSpace));
    type.erase(std::find_if(type.rbegin(), type.rend(), notSpace).base(), type.end());
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type == "application/x-www-form-urlencoded";
}

// db_ reads from options_ because the parameter has been moved from by then; this needs options_
// declared before db_ in the class. The key is checked after the database object has been made.
BackendServer::BackendServer(ServerOptions options) : options_(std::move(options)), db_(options_.db) {
    if (options_.apiKey.empty()) throw std::runtime_error("the server needs an API key");
}

BackendServer::~BackendServer() {
    Stop();
}

std::string BackendServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/orvexserver/";
}

// The loop stays in a local pointer until it runs, so if Listen or Run throws, http_ is left as it
// was. The handler uses this object, which is why the destructor calls Stop.
int BackendServer::Start() {
    HttpLimits limits;
    limits.requestTimeout = options_.requestTimeout;
    limits.maxBody = kMaxBody;
    limits.threads = options_.threads;
    auto http = std::make_unique<HttpLoop>(limits);
    // The body is read here rather than by the HTTP library, whose own form reader refuses
    // bodies over 8 KB (a preferences upload or a public object is larger).
    auto handler = [this](const httplib::Request& req, httplib::Response& res,
                          const httplib::ContentReader& read) {
        Answer a;
        // Refusals made here do not pass through Serve, so they are missing from Exchanges().
        // Closing the connection keeps unread bytes of the body from being taken for the next
        // request.
        auto refuse = [&](int status, const std::string& reason) {
            a.status = status;
            a.body = Error(reason).dump();
            res.set_header("Connection", "close");
        };
        if (req.is_multipart_form_data()) {
            refuse(400, "the body must be form-encoded");
        } else {
            std::string body;
            bool tooLarge = false;
            bool whole = read([&](const char* data, size_t n) {
                // Tested before the append, so body never grows past the limit. Returning false
                // ends the reading.
                if (body.size() + n > kMaxBody) {
                    tooLarge = true;
                    return false;
                }
                body.append(data, n);
                return true;
            });
            // Comes before the test of whole, because stopping at the limit also makes the read
            // fail and would be answered with 400. The status covers a body the HTTP library
            // itself has refused as too large.
            if (tooLarge || res.status == 413)
                refuse(413, "the body is larger than 1 MB");
            else if (!whole)
                refuse(400, "the body could not be read");
            else
                a = Respond(req.get_header_value("Content-Type"), body, req.params);
        }
        res.status = a.status;
        res.set_content(a.body, "application/json; charset=utf-8");
    };
    http->Post("/orvexserver/", handler);
    http->Post("/orvexserver", handler);
    port_ = http->Listen("127.0.0.1", options_.port);
    http->Run();
    http_ = std::move(http);
    return port_;
}

// Can be called again, as the destructor does after an explicit Stop: with http_ empty it does
// nothing.
void BackendServer::Stop() {
    if (http_) http_->Shutdown();
    http_.reset();
}

std::vector<Exchange> BackendServer::Exchanges() const {
    // The copy is made under the lock, so the caller gets a snapshot that later requests do not
    // change.
    std::lock_guard lock(mu_);
    return {exchanges_.begin(), exchanges_.end()};
}

BackendServer::Answer BackendServer::Respond(const std::string& contentType, const std::string& body,
                                             const std::multimap<std::string, std::string>& query) {
    std::optional<std::string> field;
    try {
        // A body of another content type is not searched, and the request can still carry the
        // field in its query.
        if (IsFormType(contentType)) field = FormField(body, "inputParams");
    } catch (const std::invalid_argument&) {
        // Going through Serve with no input records the refusal in the exchange list like any
        // other answer.
        return Serve(std::nullopt, "the body is not form-encoded");
    }
    // The query is asked only when the body lacks the field; one that is present but empty counts
    // as found.
    if (!field)
        if (auto it = query.find("inputParams"); it != query.end()) field = it->second;
    if (!field) return Serve(std::nullopt, "the form field \"inputParams\" is missing");
    return Serve(field, "");
}

BackendServer::Answer BackendServer::Handle(const std::string& inputParams) {
    return Serve(inputParams, "");
}

// Fills a.exchange step by step, so a refused request is still recorded with the type, token flag
// and account known up to that point. The key is checked before the database is touched.
BackendServer::Answer BackendServer::Serve(const std::optional<std::string>& inputParams,
                                           const std::string& refusal) {
    Answer a;
    try {
        if (!inputParams) throw Refused{400, refusal};
        auto text = engine::Base64Decode(*inputParams);
        if (!text) throw Refused{400, "\"inputParams\" is not Base64"};
        // With exceptions turned off, broken JSON gives a discarded value, which is not an object
        // and is refused by the next test.
        json req = json::parse(*text, nullptr, false);
        if (!req.is_object()) throw Refused{400, "\"inputParams\" does not hold a JSON object"};
        std::string type = Text(req, "type", kMaxName, false);
        a.exchange.type = type;
        std::string token = Text(req, "loginToken", kMaxName);
        a.exchange.withToken = token != "NONE" && !token.empty();
        // The value is not used; the call refuses a request whose field is not a text of at most
        // 128 bytes.
        Text(req, "pakageName", kMaxName);
        if (!SameSecret(Text(req, "apikey", kMaxName), options_.apiKey)) throw Refused{401, "wrong API key"};

        json reply = json::object();
        // Holds the leaderboard reply, which BoardReply writes directly as text; the other types
        // fill reply, and those that add nothing to it answer with an empty object.
        std::optional<std::string> written;  // a reply already in text
        if (type == "GET_INIT_DATA") {
            auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
            std::tm local{};
            // The server's local time, sent without a zone. The format gives 19 characters, well
            // within the buffer.
            localtime_r(&now, &local);
            char buf[32];
            std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
            reply["now"] = buf;
        } else if (type == "REGISTER") {
            Account acc = db_.Register(Text(req, "deviceUniqueID", kMaxName, false),
                                       Text(req, "nickname", kMaxName, false));
            a.exchange.account = acc.id;
            reply["loginToken"] = acc.token;
            reply["account_id"] = acc.id;
            reply["nickname"] = acc.nickname;
        } else {
            // All types but the two above need a token the database knows, so a new type that acts
            // on an account belongs inside this branch.
            auto acc = db_.AccountOf(token);
            if (!acc) throw Refused{401, "unknown login token"};
            a.exchange.account = *acc;
            if (type == "GET_LEADERBOARD") {
                BoardReply board(*acc);
                db_.Board(Text(req, "tag", kMaxName, false), *acc, kBoardRows,
                          [&](const BoardRow& row) { board.Add(row); });
                written = board.Finish();
            } else if (type == "SET_SCORE") {
                std::string mode = Text(req, "mode", kMaxName);
                if (mode != "Absolute" && mode != "Override")
                    throw Refused{400, "\"mode\" must be Absolute or Override"};
                // Mind the names: Absolute adds the score to the stored one, and Override replaces
                // it.
                db_.SetScore(Text(req, "tag", kMaxName, false), *acc, Int(req, "score"), Int(req, "meta1"),
                             Int(req, "meta2"), mode == "Absolute" ? ScoreUpdate::Add : ScoreUpdate::Replace);
            } else if (type == "MOVE_LEADERBOARED") {
                db_.MoveScore(Text(req, "fromLeaderboard", kMaxName, false),
                              Text(req, "toLeaderboard", kMaxName, false), *acc, Int(req, "score"));
            } else if (type == "MATCH") {
                int count = Int(req, "opponentCount");
                if (count < 1 || count > kMaxOpponents)
                    throw Refused{400, "\"opponentCount\" must be 1 to 50"};
                json list = json::array();
                for (const auto& o : db_.Opponents(*acc, count))
                    list.push_back(
                        {{"id", o.id}, {"nickname", o.nickname}, {"publicObject", Listed(o.publicObject)}});
                reply["data"] = std::move(list);
            } else if (type == "SET_NICKNAME") {
                std::string name = Text(req, "newNickname", kMaxName, false);
                db_.SetNickname(*acc, name);
                reply["nickname"] = name;
            } else if (type == "SET_PUBLIC_OBJECT") {
                db_.SetPublicObject(*acc, Text(req, "data", kMaxPublicObject));
            } else if (type == "SET_PREFRENCES") {
                db_.SetPrefrences(*acc, Text(req, "data", kMaxPrefrences));
            } else {
                throw Refused{400, "unknown request type"};
            }
        }
        // Set before the reply is written out, which still happens inside the try: if that throws,
        // the handlers below overwrite the status.
        a.status = 200;
        a.body = written ? std::move(*written) : reply.dump();
    } catch (const Refused& r) {
        a.status = r.status;
        a.body = Error(r.reason).dump();
    } catch (const std::exception&) {
        // The exception's text stays out of the reply, so the client learns only that the server
        // failed.
        a.status = 500;
        a.body = Error("server error").dump();
    }
    a.exchange.status = a.status;
    {
        std::lock_guard lock(mu_);
        // One entry goes in at a time under the lock, so testing for equality is enough to hold
        // the list at kKeptExchanges, oldest dropped first.
        if (exchanges_.size() == kKeptExchanges) exchanges_.pop_front();
        exchanges_.push_back(a.exchange);
    }
    // Called after the lock is released, so the callback may itself call Exchanges() without a
    // deadlock.
    if (onExchange_) onExchange_(a.exchange);
    return a;
}

}  // namespace harfriz::server
