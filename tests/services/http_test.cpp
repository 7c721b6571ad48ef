/*
 * Exercises the HTTP client against real sockets on loopback: which URLs it refuses, how large a
 * reply may be, when it gives up, which certificates it takes and whether proxy variables affect
 * it. Most tests start a local server or a silent listener, set an HttpPolicy, and send one
 * blocking POST per case through a helper that also measures the time taken. Failures are expected
 * as a response with transportOk false and a text in error, so the tests match fragments of that
 * text. The proxy test changes the environment of the whole process and restores it on exit.
 */
#include "engine/services/Http.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "tests/services/SelfSignedCert.h"
#include "tests/services/SilentListener.h"

namespace {

using Clock = std::chrono::steady_clock;

// An httplib server (plain or TLS) on a free loopback port, serving on a thread of its own.
class Served {
  public:
    // The order matters: the route is added first, then the port is bound so that its number is
    // known, and only then does the thread start to serve.
    explicit Served(std::unique_ptr<httplib::Server> server) : server_(std::move(server)) {
        // Replies with as many 'x' characters as the query asks for, so n=5 gives "xxxxx" and a
        // test can choose the exact body size.
        server_->Post("/size", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // A stop() before the loop has begun would be lost.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Served() {
        // stop() makes the listening call return, which lets join() finish. Destroying a thread
        // that is still joinable would terminate the program.
        server_->stop();
        thread_.join();
    }
    // The host is a parameter so that one server can be addressed under several names, while the
    // port stays the one bound in the constructor.
    std::string Url(const std::string& scheme, const std::string& host, size_t replyBytes) const {
        return scheme + "://" + host + ":" + std::to_string(port_) + "/size?n=" + std::to_string(replyBytes);
    }

  private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

// The outcome of one POST and its wall-clock duration, which tells a test which time limit ended
// the exchange.
struct Timed {
    engine::HttpResponse response;
    double seconds = 0;
};

// Posts on the libcurl client and waits for the end of the exchange (no engine runs here).
Timed Post(const std::string& url, engine::HttpPolicy policy = {}) {
    engine::HttpRequest req;
    req.url = url;
    req.contentType = "text/plain";
    req.policy = policy;
    auto start = Clock::now();
    auto op = engine::Http().Post(req);
    // The 40 second cap keeps a stuck request from hanging the test run. It exceeds the 20 second
    // limits used below, so those can still run out first.
    while (!op.IsDone() && Clock::now() - start < std::chrono::seconds(40))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(op.IsDone()) << url;
    // An unfinished operation has no value to read, so a default response stands in after the
    // expectation above has failed.
    return {op.IsDone() ? op.Value() : engine::HttpResponse{},
            std::chrono::duration<double>(Clock::now() - start).count()};
}

// Sets environment variables for the life of the object and puts the old values back.
class ScopedEnv {
  public:
    explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied before the variable changes, since the pointer from getenv
            // may not survive setenv. An empty optional records that the variable was unset, which
            // differs from being set to an empty string.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// An empty refusal reason means the URL would be used. This only asks for the verdict and sends
// nothing, so the hosts need not exist. Note that allowPlainHttp admits http to a remote host but
// does not admit ftp, file or an empty URL.
TEST(Http, WhichUrlsAreUsed) {
    struct Case {
        const char* url;
        bool allowPlain;
        bool used;
    } cases[] = {
        {"https://backend.example/orvexserver/", false, true},
        {"http://127.0.0.1:8765/orvexserver/", false, true},
        {"http://127.1:8765/orvexserver/", false, true},  // the parser writes it 127.0.0.1
        {"http://localhost/orvexserver/", false, true},
        {"http://[::1]:80/orvexserver/", false, true},
        {"http://backend.example/orvexserver/", false, false},
        {"http://backend.example/orvexserver/", true, true},
        {"http://127.0.0.1.example/", false, false},
        // Names that only look like loopback go to the resolver, which may answer anything.
        {"http://127.999.0.1/", false, false},
        {"http://localhost./", false, false},
        {"http://[::ffff:127.0.0.1]/", false, false},
        {"ftp://127.0.0.1/orvexserver/", true, false},
        {"file:///etc/passwd", true, false},
        {"", true, false},
    };
    for (const auto& c : cases) {
        engine::HttpPolicy policy;
        policy.allowPlainHttp = c.allowPlain;
        EXPECT_EQ(engine::RefusedUrlReason(c.url, policy).empty(), c.used) << c.url;
    }
}

// The limit is inclusive: with the default policy a body of 1,048,576 bytes passes and one byte
// more fails. The failing cases also check that no partial body is handed over.
TEST(Http, RepliesOverTheLimitFailLikeATransportError) {
    Served server(std::make_unique<httplib::Server>());
    constexpr size_t kMB = 1 << 20;
    struct Case {
        size_t limit;  // 0: the default policy's
        size_t replyBytes;
        bool fits;
    } cases[] = {{1024, 2048, false}, {4096, 2048, true}, {0, kMB, true}, {0, kMB + 1, false}};
    for (const auto& c : cases) {
        engine::HttpPolicy policy;
        // Zero leaves the field untouched, so those cases test the default itself.
        if (c.limit) policy.maxReplyBytes = c.limit;
        auto r = Post(server.Url("http", "127.0.0.1", c.replyBytes), policy).response;
        EXPECT_EQ(r.transportOk, c.fits) << c.replyBytes << " bytes: " << r.error;
        if (c.fits) {
            EXPECT_EQ(r.status, 200);
            EXPECT_EQ(r.body.size(), c.replyBytes);
        } else {
            EXPECT_EQ(r.body, "");
            EXPECT_NE(r.error.find("larger"), std::string::npos) << r.error;
        }
    }
}

// Each bound ends the exchange by itself: the other one is far longer than the wait.
TEST(Http, AServerThatNeverConnectsOrNeverAnswersTimesOut) {
    struct Case {
        bool queueFull;
        long connectMs, totalMs;
    } cases[] = {{true, 200, 20'000}, {false, 20'000, 300}};
    // With the full queue, the 200 ms connect limit should end the wait; with room in the queue
    // the connection succeeds, so the 300 ms total limit should. Finishing within 5 seconds rules
    // out the 20 second limit in either case.
    for (const auto& c : cases) {
        harfriz_test::SilentListener silent(c.queueFull);
        engine::HttpPolicy policy;
        policy.connectTimeoutMs = c.connectMs;
        policy.totalTimeoutMs = c.totalMs;
        auto t = Post(silent.Url(), policy);
        EXPECT_FALSE(t.response.transportOk) << (c.queueFull ? "never connects" : "never answers");
        // Leaving out the first letter matches both "Timeout" and "timeout".
        EXPECT_NE(t.response.error.find("imeout"), std::string::npos) << t.response.error;
        EXPECT_LT(t.seconds, 5.0) << (c.queueFull ? "the connect timeout did not end it"
                                                  : "the total timeout did not end it");
    }
}

// The listener accepts the handshake, so the connect limit cannot be what ends this exchange; the
// total limit has to, even when given as zero.
TEST(Http, TimeoutsOfZeroStillBoundTheExchange) {
    harfriz_test::SilentListener silent(false);
    engine::HttpPolicy policy;
    policy.totalTimeoutMs = 0;  // curl's 0 would wait for ever
    auto t = Post(silent.Url(), policy);
    EXPECT_FALSE(t.response.transportOk);
    EXPECT_LT(t.seconds, 5.0);
}

TEST(Http, HttpsToLoopbackTakesASelfSignedCertificateAndNoOtherHostDoes) {
    harfriz_test::SelfSignedCert identity;
    Served server(std::make_unique<httplib::SSLServer>(identity.cert(), identity.key()));
    for (const char* host : {"127.0.0.1", "localhost"}) {
        auto r = Post(server.Url("https", host, 5)).response;
        EXPECT_TRUE(r.transportOk) << host << ": " << r.error;
        EXPECT_EQ(r.body, "xxxxx") << host;
    }
    // The same server under a name that is not loopback: the certificate is checked and fails.
    engine::HttpPolicy policy;
    // Directs the connection to the local server while the URL keeps the name backend.example, so
    // no name lookup is needed and the rule for other hosts applies.
    policy.connectAddress = "127.0.0.1";
    auto r = Post(server.Url("https", "backend.example", 5), policy).response;
    EXPECT_FALSE(r.transportOk);
    EXPECT_EQ(r.body, "");
    EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

TEST(Http, LoopbackNeverGoesThroughAProxy) {
    harfriz_test::SilentListener proxy(false);  // a proxy would take the request and never answer
    std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.port());
    // Both spellings of no_proxy are removed so that an exemption inherited from the environment
    // cannot make the test pass.
    ScopedEnv env({{"http_proxy", proxyUrl},
                   {"https_proxy", proxyUrl},
                   {"HTTPS_PROXY", proxyUrl},
                   {"ALL_PROXY", proxyUrl},
                   {"all_proxy", proxyUrl},
                   {"no_proxy", std::nullopt},
                   {"NO_PROXY", std::nullopt}});
    Served server(std::make_unique<httplib::Server>());
    engine::HttpPolicy policy;
    // Were the request sent to the silent proxy, it would fail after two seconds; a successful
    // "xxx" shows it reached the server directly.
    policy.totalTimeoutMs = 2000;
    auto r = Post(server.Url("http", "127.0.0.1", 3), policy).response;
    EXPECT_TRUE(r.transportOk) << r.error;
    EXPECT_EQ(r.body, "xxx");
}

}  // namespace
