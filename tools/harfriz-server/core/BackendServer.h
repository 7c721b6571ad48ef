// The stand-in backend: answers the game's form POSTs on "/orvexserver/" with the reply fields
// the client reads. Each request is one form field "inputParams", the Base64 of a JSON object
// with "type", "apikey", "loginToken" and "pakageName" beside the type's own fields.
//
// The form field comes from a body of type application/x-www-form-urlencoded (up to 1 MB), or
// else from the query. Answers: 200 with a JSON object; 400 {"error": ...} for a malformed
// body or fields; 401 for a wrong API key or, on every type but GET_INIT_DATA and REGISTER, an
// unknown login token; 413 for a body over 1 MB. It listens on loopback only.
//
// A board or a match lists each player's public object only while it takes at most 8 KB in the
// reply (escapes counted), and an empty text in its place otherwise, so a reply always stays
// under the client's 1 MB limit however the players fill their objects.
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServerDb.h"

namespace harfriz::server {

class HttpLoop;

// The first field `name` of an application/x-www-form-urlencoded text ("+" is a space, %XX a
// byte); nothing when there is no such field. Throws std::invalid_argument on a broken escape.
std::optional<std::string> FormField(const std::string& form, const std::string& name);
// Whether a Content-Type header names a form-encoded body (any case, parameters allowed).
bool IsFormType(const std::string& contentType);

struct ServerOptions {
    std::filesystem::path db = ":memory:";
    std::string apiKey;
    int port = 0;  // 0: any free port
    // From a request's first byte until its answer has gone out.
    std::chrono::milliseconds requestTimeout{10000};
    int threads = 0;  // 0: by the number of cores
};

// One answered request, as the tests and the log see it (never the key or the token).
struct Exchange {
    std::string type;  // empty when the body could not be read
    int status = 0;
    bool withToken = false;  // a login token other than "NONE" was sent
    int64_t account = 0;     // the account the token belongs to, 0 for none
};

class BackendServer {
  public:
    // Opens the database; throws std::runtime_error (also for an empty API key).
    explicit BackendServer(ServerOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds 127.0.0.1 and serves on threads of its own; returns the port. Throws when it cannot
    // bind, also when another program listens on the port.
    int Start();
    void Stop();
    int port() const { return port_; }
    // "http://127.0.0.1:<port>/orvexserver/"
    std::string Url() const;

    // The answer to one form value "inputParams": status and JSON text.
    struct Answer {
        int status = 200;
        std::string body;
        Exchange exchange;
    };
    Answer Handle(const std::string& inputParams);
    // The answer to one request as the HTTP layer hands it over: its Content-Type header, its
    // whole body and the fields of its query. Everything of a request the server reads.
    Answer Respond(const std::string& contentType, const std::string& body,
                   const std::multimap<std::string, std::string>& query);

    // The last answered requests (up to kKeptExchanges) in order.
    static constexpr size_t kKeptExchanges = 1000;
    std::vector<Exchange> Exchanges() const;
    // Called for every answered request (on a server thread).
    void OnExchange(std::function<void(const Exchange&)> f) { onExchange_ = std::move(f); }

  private:
    // The answer to the form value, or to a request refused with 400 and `refusal` before it.
    Answer Serve(const std::optional<std::string>& inputParams, const std::string& refusal);
    ServerOptions options_;
    ServerDb db_;
    std::unique_ptr<HttpLoop> http_;
    int port_ = 0;
    mutable std::mutex mu_;
    std::deque<Exchange> exchanges_;
    std::function<void(const Exchange&)> onExchange_;
};

}  // namespace harfriz::server
