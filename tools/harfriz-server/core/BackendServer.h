// The stand-in backend: answers the game's form POSTs on "/orvexserver/" with the reply fields
// the client reads. Each request is one form field "inputParams", the Base64 of a JSON object
// with "type", "apikey", "loginToken" and "pakageName" beside the type's own fields.
//
// Answers: 200 with a JSON object; 400 {"error": ...} for a malformed body or fields; 401 for
// a wrong API key or, on every type but GET_INIT_DATA and REGISTER, an unknown login token.
// It listens on loopback only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServerDb.h"

namespace httplib {
class Server;
}

namespace harfriz::server {

struct ServerOptions {
    std::filesystem::path db = ":memory:";
    std::string apiKey;
    int port = 0;  // 0: any free port
};

// One answered request, as the tests and the log see it (never the key or the token).
struct Exchange {
    std::string type;  // empty when the body could not be read
    int status = 0;
    bool withToken = false;           // a login token other than "NONE" was sent
    int64_t account = 0;              // the account the token belongs to, 0 for none
};

class BackendServer {
  public:
    // Opens the database; throws std::runtime_error (also for an empty API key).
    explicit BackendServer(ServerOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread; returns the port. Throws when it cannot bind.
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

    // Every answered request in order.
    std::vector<Exchange> Exchanges() const;
    // Called for every answered request (on a server thread).
    void OnExchange(std::function<void(const Exchange&)> f) { onExchange_ = std::move(f); }

  private:
    ServerOptions options_;
    ServerDb db_;
    std::unique_ptr<httplib::Server> http_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mu_;
    std::vector<Exchange> exchanges_;
    std::function<void(const Exchange&)> onExchange_;
};

}  // namespace harfriz::server
