// Serves the routes of an httplib::Server on an event loop of its own. The library's loop gives
// each connection a thread of a small pool for as long as it stays open, so a few clients that
// send a byte now and then stall everyone; here a few threads wait on every connection at once,
// and one takes a request up only once all of it has arrived (RequestFramer), hands it to the
// library to parse, route and answer, and sends the answer without blocking.
//
// Each request must arrive, and its answer leave, within a deadline counted from its first byte;
// a connection is closed after an idle time between requests. A body over the limit is refused
// with 413 as soon as that is known, however it is sent.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace harfriz::server {

struct HttpLimits {
    std::chrono::milliseconds requestTimeout{10000};  // from a request's first byte to its answer sent
    std::chrono::milliseconds idleTimeout{5000};      // a connection waiting for its next request
    size_t maxHeader = 32 << 10;
    size_t maxBody = 1 << 20;
    int threads = 0;  // 0: by the number of cores
    size_t maxConnections = 256;
    int requestsPerConnection = 100;
};

class HttpLoop : public httplib::Server {
  public:
    explicit HttpLoop(HttpLimits limits);
    ~HttpLoop() override;

    // Listens on host:port (0: any free port) and returns the port. Throws std::runtime_error,
    // also when another program listens there already (the port is never shared).
    int Listen(const std::string& host, int port);
    // Serves on threads of its own until Shutdown.
    void Run();
    void Shutdown();

  private:
    struct Connection;
    void Work();
    void Sweep();
    void Accept();
    void Serve(Connection& c, uint32_t events);
    // Sends what is queued; false when the connection was closed or waits to send the rest.
    bool Flush(Connection& c);
    // Answers the requests received so far, one after the other.
    void Answer(Connection& c);
    void Refuse(Connection& c, int status, const std::string& reason);
    void Arm(Connection& c, uint32_t events);
    void Close(Connection& c);

    HttpLimits limits_;
    int listenFd_ = -1, epollFd_ = -1, wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
    std::thread sweeper_;
    std::mutex mu_;  // connections_, and the sweeper's wait
    std::condition_variable sweepWake_;
    std::unordered_map<int, std::unique_ptr<Connection>> connections_;
};

}  // namespace harfriz::server
