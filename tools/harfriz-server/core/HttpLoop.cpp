/*
 * Worker threads wait on one epoll instance for the listening socket and the connections. Sockets
 * are armed for one event at a time, so a single thread owns a connection from its event until Arm
 * or Close gives it up. Serve sends what is left of an earlier answer and reads; Answer has the
 * framer find each whole request and runs it through the library over an in-memory stream; Flush
 * sends the result. A sweeper thread enforces the deadlines through the connection map, guarded by
 * mu_. Listen must come before Run, and Shutdown joins the threads before it closes descriptors.
 */
#include "HttpLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "RequestFramer.h"

namespace harfriz::server {
namespace {

using Clock = std::chrono::steady_clock;

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

int64_t Ns(std::chrono::milliseconds d) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
}

// Told apart from connections by their addresses in the event data.
char listenTag, wakeTag;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::string Address(const sockaddr_in& a, int& port) {
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
    return text;
}

// Whether an answer's headers close the connection.
bool SaysClose(const std::string& reply) {
    // The "+ 2" keeps the line end of the last header, so the search below also matches when
    // "Connection: close" comes last. Cutting the body off keeps the same words in a JSON text
    // from counting.
    std::string_view head = std::string_view(reply).substr(0, reply.find("\r\n\r\n") + 2);
    return head.find("\r\nConnection: close\r\n") != std::string_view::npos;
}

const char* Reason(int status) {
    switch (status) {
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        default:
            return "Bad Request";
    }
}

}  // namespace

// Plain fields belong to the thread that holds the connection's current event. Only `cut` and
// `deadline` are atomic, because the sweeper touches them while another thread may be serving.
struct HttpLoop::Connection {
    Connection(int f, const HttpLimits& l) : fd(f), framer({l.maxHeader, l.maxBody}) {}
    const int fd;
    std::string in;   // received, not yet answered
    std::string out;  // to send
    // How much of `out` the socket has taken; Flush resumes from here after a partial send.
    size_t sent = 0;
    RequestFramer framer;
    bool receiving = false;     // a request has begun to arrive
    bool continueSent = false;  // "100 Continue" already went out for it
    bool closeAfter = false;    // close once `out` is sent...
    bool drain = false;         // ...after reading what the client still sends (an early refusal)
    bool draining = false;
    bool peerDone = false;  // the client sends nothing more
    int served = 0;
    std::atomic<bool> cut{false};  // past its deadline: shut down by the sweeper
    std::atomic<int64_t> deadline{0};
    std::string peerIp, localIp;
    int peerPort = 0, localPort = 0;
};

namespace {

// One received request for the library to read, and its answer collected for sending.
class SliceStream final : public httplib::Stream {
  public:
    // Holds views and references into the Connection, so it must be gone before `in` is changed or
    // the connection closed.
    SliceStream(std::string_view request, std::string& out, int fd, const std::string& peerIp, int peerPort,
                const std::string& localIp, int localPort)
        : in_(request),
          out_(out),
          fd_(fd),
          peerIp_(peerIp),
          localIp_(localIp),
          peerPort_(peerPort),
          localPort_(localPort) {}
    using httplib::Stream::write;
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    // Returns 0 once the slice is used up, which the library takes for the end of the stream. It
    // therefore can't read into a following request that already lies in the same buffer.
    ssize_t read(char* ptr, size_t size) override {
        size_t n = std::min(size, in_.size() - pos_);
        std::memcpy(ptr, in_.data() + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        // The loop answers "Expect: 100-continue" itself, while the body is still to come.
        if (out_.empty() && std::string_view(ptr, size) == kContinue) return static_cast<ssize_t>(size);
        // Nothing is sent here: the answer gathers in the connection's `out`, and a slow client
        // can't hold up the library's code.
        out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peerIp_;
        port = peerPort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = localIp_;
        port = localPort_;
    }
    socket_t socket() const override { return fd_; }

  private:
    std::string_view in_;
    size_t pos_ = 0;
    std::string& out_;
    int fd_;
    const std::string &peerIp_, &localIp_;
    int peerPort_, localPort_;
};

}  // namespace

HttpLoop::HttpLoop(HttpLimits limits) : limits_(limits) {
    set_keep_alive_max_count(static_cast<size_t>(std::max(1, limits_.requestsPerConnection)));
    // The library counts in whole seconds: 5000 ms gives 5, and 500 ms would give 0, which is
    // raised to 1.
    set_keep_alive_timeout(std::max<time_t>(1, limits_.idleTimeout.count() / 1000));
    set_payload_max_length(limits_.maxBody);
}

HttpLoop::~HttpLoop() {
    Shutdown();
}

int HttpLoop::Listen(const std::string& host, int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + host);
    std::string where = host + ":" + std::to_string(port);
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error(std::string("cannot open a socket: ") + std::strerror(errno));
    // A restart need not wait for the last run's connections to time out. Never SO_REUSEPORT
    // (which the library sets): two servers would share the port, each with its own database.
    int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // Saved first, because close may overwrite errno.
        int e = errno;
        ::close(listenFd_);
        listenFd_ = -1;
        if (e == EADDRINUSE)
            throw std::runtime_error("cannot listen on " + where + ": another program uses it");
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(e));
    }
    // With port 0 the system picks the port at bind, so the address is read back to learn which
    // one to return.
    socklen_t len = sizeof addr;
    if (::listen(listenFd_, 128) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        int e = errno;
        ::close(listenFd_);
        listenFd_ = -1;
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(e));
    }
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    epoll_event wake{}, listen{};
    wake.events = EPOLLIN;  // level-triggered: every thread sees it
    wake.data.ptr = &wakeTag;
    // One-shot, so one thread at a time accepts; Accept arms it again when the queue is empty.
    listen.events = EPOLLIN | EPOLLONESHOT;
    listen.data.ptr = &listenTag;
    if (epollFd_ < 0 || wakeFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake) != 0 ||
        epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listen) != 0) {
        // The text is taken before Shutdown, whose own calls may change errno. Shutdown also
        // closes whichever of the descriptors did open.
        std::string why = std::strerror(errno);
        Shutdown();
        throw std::runtime_error("cannot wait for connections: " + why);
    }
    return ntohs(addr.sin_port);
}

void HttpLoop::Run() {
    // A hardware count of 0 (unknown) gives 4 threads, and 64 cores give 16. A positive setting is
    // taken as it is.
    int n = limits_.threads > 0 ? limits_.threads
                                : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 4, 16);
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
    sweeper_ = std::thread([this] { Sweep(); });
}

// May be called again, as the destructor does: joined threads and closed descriptors are skipped.
// Since stopping_ is never set back, the object can't serve a second time.
void HttpLoop::Shutdown() {
    stopping_ = true;
    if (wakeFd_ >= 0) {
        // The count is never read back, so wakeFd_ stays readable and wakes the threads one after
        // another, even one that was busy and starts to wait only later.
        uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    }
    sweepWake_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
    if (sweeper_.joinable()) sweeper_.join();
    // The map needs no lock here, as the workers and the sweeper have ended.
    for (auto& [fd, c] : connections_) ::close(fd);
    connections_.clear();
    for (int* fd : {&listenFd_, &epollFd_, &wakeFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void HttpLoop::Work() {
    while (!stopping_) {
        epoll_event e{};
        // Takes one event at a time, so a thread busy with one connection never sits on events for
        // others that an idle thread could serve.
        int n = epoll_wait(epollFd_, &e, 1, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || e.data.ptr == &wakeTag) return;
        if (e.data.ptr == &listenTag)
            Accept();
        else if (n == 1)
            Serve(*static_cast<Connection*>(e.data.ptr), e.events);
    }
}

void HttpLoop::Sweep() {
    // A quarter of the shorter timeout, within 10 to 250 ms: 10000 and 5000 ms give 1250, cut to
    // 250. A late connection is thus noticed about a quarter of a second after its deadline at
    // worst, apart from scheduling.
    auto tick = std::clamp(std::min(limits_.requestTimeout, limits_.idleTimeout) / 4,
                           std::chrono::milliseconds(10), std::chrono::milliseconds(250));
    std::unique_lock lock(mu_);
    while (!stopping_) {
        // The wait releases mu_, so connections can be added and removed between rounds. Should
        // the notice of a shutdown be missed, the tick ends the wait anyway.
        sweepWake_.wait_for(lock, tick, [this] { return stopping_.load(); });
        int64_t now = NowNs();
        // Shut down while listed, so the descriptor cannot have been closed and reused.
        for (auto& [fd, c] : connections_)
            if (!c->cut && now > c->deadline) {
                // Set before the shutdown, so the thread it wakes sees the flag in Serve and
                // closes. The sweeper never closes by itself, since a worker may be using the
                // connection at that moment.
                c->cut = true;
                ::shutdown(fd, SHUT_RDWR);  // wakes the connection's waiter, who closes it
            }
    }
}

void HttpLoop::Accept() {
    for (;;) {
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            // Out of descriptors, the waiting client keeps the listening socket readable, and
            // arming it again would fire at once. The pause keeps this from becoming a busy loop.
            if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            break;
        }
        size_t open;
        {
            std::lock_guard lock(mu_);
            open = connections_.size();
        }
        // A client over the limit is closed without an answer, and the loop goes on so that the
        // queue is still emptied.
        if (open >= limits_.maxConnections) {
            ::close(fd);
            continue;
        }
        int one = 1;  // an answer leaves at once instead of waiting for the client's acknowledgement
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto c = std::make_unique<Connection>(fd, limits_);
        sockaddr_in a{};
        socklen_t len = sizeof a;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) c->peerIp = Address(a, c->peerPort);
        len = sizeof a;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            c->localIp = Address(a, c->localPort);
        // A client that connects and sends nothing is held to the idle time; the request deadline
        // starts with its first byte.
        c->deadline = NowNs() + Ns(limits_.idleTimeout);
        Connection& ref = *c;
        {
            // Listed before epoll knows the socket: after the add below, another thread may serve
            // and even close the connection, so `ref` is not used again unless the add fails.
            std::lock_guard lock(mu_);
            connections_[fd] = std::move(c);
        }
        epoll_event e{};
        e.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        e.data.ptr = &ref;
        if (epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &e) != 0) Close(ref);
    }
    epoll_event e{};
    e.events = EPOLLIN | EPOLLONESHOT;
    e.data.ptr = &listenTag;
    epoll_ctl(epollFd_, EPOLL_CTL_MOD, listenFd_, &e);
}

void HttpLoop::Arm(Connection& c, uint32_t events) {
    // The last touch: from here on another thread may own the connection.
    epoll_event e{};
    e.events = events | EPOLLRDHUP | EPOLLONESHOT;
    e.data.ptr = &c;
    if (epoll_ctl(epollFd_, EPOLL_CTL_MOD, c.fd, &e) != 0) Close(c);
}

// The caller must not touch `c` afterwards. The entry is erased before the descriptor is closed,
// because Accept may get the same number at once and would otherwise collide with the old entry.
// The number is copied first, as erasing destroys `c`.
void HttpLoop::Close(Connection& c) {
    int fd = c.fd;
    {
        std::lock_guard lock(mu_);
        connections_.erase(fd);  // destroys c
    }
    ::close(fd);
}

// True means that all is sent and the caller still owns the connection; after false it must return
// without touching `c`. If the socket takes 60000 of 100000 bytes, `sent` stays at 60000, and the
// next EPOLLOUT event has Serve call this again for the other 40000.
bool HttpLoop::Flush(Connection& c) {
    while (c.sent < c.out.size()) {
        // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE, which by
        // default ends the whole process.
        ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n > 0) {
            c.sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            Arm(c, EPOLLOUT);
            return false;
        } else {
            Close(c);
            return false;
        }
    }
    c.out.clear();
    c.sent = 0;
    if (c.closeAfter) {
        if (!c.drain) {
            Close(c);
            return false;
        }
        // Closing with unread bytes would reset the connection and could lose the answer.
        ::shutdown(c.fd, SHUT_WR);
        // From now on Serve reads and throws away until the client ends its side. The fresh
        // deadline bounds that too, so a client that never stops sending is cut.
        c.draining = true;
        c.in.clear();
        c.deadline = NowNs() + Ns(limits_.requestTimeout);
    }
    return true;
}

// Runs on the thread that received the event. An unfinished answer goes first, so answers keep the
// order of their requests and no new one is started while the client isn't taking the last.
void HttpLoop::Serve(Connection& c, uint32_t events) {
    if (c.cut || (events & EPOLLERR)) {
        Close(c);
        return;
    }
    if (!c.out.empty() && !Flush(c)) return;
    char buf[64 << 10];
    size_t got = 0;
    // At 1 MB and 64 KB a read, the loop stops after 16 full buffers. Bytes left in the socket
    // raise a new event as soon as the connection is armed again.
    while (got < limits_.maxBody) {  // then the others have a turn; the rest is read on the next event
        ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        if (n > 0) {
            if (!c.draining) c.in.append(buf, static_cast<size_t>(n));
            got += static_cast<size_t>(n);
        } else if (n == 0) {
            // The client may have closed only its sending side, so requests already received are
            // still answered.
            c.peerDone = true;
            break;
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else {
            Close(c);
            return;
        }
    }
    if (c.draining) {
        if (c.peerDone)
            Close(c);
        else
            Arm(c, EPOLLIN);
        return;
    }
    Answer(c);
}

// Answers without the library, for a request whose end isn't known or won't be waited for. What
// follows in the stream can't be split into requests any more, so the connection is drained and
// then closed.
void HttpLoop::Refuse(Connection& c, int status, const std::string& reason) {
    std::string body = nlohmann::json{{"error", reason}}.dump();
    c.out = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) +
            "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    c.sent = 0;
    c.closeAfter = c.drain = true;
    if (Flush(c)) Arm(c, EPOLLIN);
}

// Each way out has either closed the connection or armed it for its next event. A connection left
// unarmed would get no more events until the sweeper cut it.
void HttpLoop::Answer(Connection& c) {
    for (;;) {
        if (c.in.empty()) {
            if (c.peerDone)
                Close(c);
            else
                Arm(c, EPOLLIN);
            return;
        }
        // Set once a request, so later bytes don't extend the time: a client sending one byte a
        // second is still cut after 10 seconds by default.
        if (!c.receiving) {
            c.receiving = true;
            c.deadline = NowNs() + Ns(limits_.requestTimeout);
        }
        switch (c.framer.Feed(c.in)) {
            case RequestFramer::State::NeedMore:
                // The rest can't come any more, so there is nothing to answer.
                if (c.peerDone) {
                    Close(c);
                    return;
                }
                // Such a client holds its body back until told to go on. The flag keeps the line
                // from going out again each time a piece of the body arrives.
                if (c.framer.WaitsForContinue() && !c.continueSent) {
                    c.continueSent = true;
                    c.out = kContinue;
                    if (!Flush(c)) return;
                }
                Arm(c, EPOLLIN);
                return;
            case RequestFramer::State::HeaderTooLarge:
                return Refuse(c, 431, c.framer.problem());
            case RequestFramer::State::BodyTooLarge:
                return Refuse(c, 413, c.framer.problem());
            case RequestFramer::State::Malformed:
                return Refuse(c, 400, c.framer.problem());
            case RequestFramer::State::Complete:
                break;
        }
        size_t length = c.framer.length();
        // With a limit of 100, the request that finds `served` at 99 is the last. The library is
        // told beforehand, so its headers can announce the close.
        bool last = c.served + 1 >= limits_.requestsPerConnection || c.peerDone;
        bool closed = false, ok = false;
        try {
            SliceStream stream(std::string_view(c.in).substr(0, length), c.out, c.fd, c.peerIp, c.peerPort,
                               c.localIp, c.localPort);
            ok = process_request(stream, last, closed, nullptr);
        } catch (const std::exception&) {
            ok = false;
        }
        // Only now, as the stream above viewed these bytes. The framer's positions count from the
        // start of `in`, so it must be reset together with the erasure.
        c.in.erase(0, length);
        c.framer.Reset();
        c.receiving = c.continueSent = false;
        ++c.served;
        if (c.out.empty()) {  // the library found nothing to answer
            Close(c);
            return;
        }
        // Headers that announce a close count too, so a close set by a route is kept.
        c.closeAfter = !ok || closed || last || SaysClose(c.out);
        if (!Flush(c)) return;
        c.deadline = NowNs() + Ns(limits_.idleTimeout);
        // The next request may have come with this one.
    }
}

}  // namespace harfriz::server
