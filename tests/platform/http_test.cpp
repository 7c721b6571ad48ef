/*
 * Checks two limits on HTTP requests: which addresses may be used at all, and how large a reply
 * may be. The first is a table over RefusedUrlReason; the second posts to a real local server on
 * its own thread.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/platform/Http.h"

namespace {

TEST(Http, WhichUrlsAreUsed) {
    struct Case {
        const char* url;
        bool allowPlain;
        bool used;
    } cases[] = {
        {"https://backend.example/orvexserver/", false, true},
        {"http://127.0.0.1:8765/orvexserver/", false, true},
        {"http://localhost/orvexserver/", false, true},
        {"http://[::1]:80/orvexserver/", false, true},
        {"http://backend.example/orvexserver/", false, false},
        {"http://backend.example/orvexserver/", true, true},
        {"http://127.0.0.1.example/", false, false},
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

TEST(Http, RepliesOverTheLimitFailLikeATransportError) {
    httplib::Server server;
    server.Post("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(2048, 'x'), "text/plain"); });
    // Binding first makes the port known before the serving thread starts.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });

    auto send = [&](size_t limit) {
        engine::HttpRequest req;
        req.url = "http://127.0.0.1:" + std::to_string(port) + "/big";
        req.contentType = "text/plain";
        req.policy.maxReplyBytes = limit;
        auto op = engine::Http().Post(req);
        // Waits at least five seconds before giving up; Value is read only once the operation is
        // done.
        for (int i = 0; i < 5000 && !op.IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(op.IsDone());
        return op.IsDone() ? op.Value() : engine::HttpResponse{};
    };
    // The reply is 2048 bytes, so 1024 refuses it, leaving no partial body, and 4096 lets it
    // through.
    auto small = send(1024);
    EXPECT_FALSE(small.transportOk);
    EXPECT_EQ(small.body, "");
    EXPECT_NE(small.error.find("larger"), std::string::npos) << small.error;
    auto fits = send(4096);
    EXPECT_TRUE(fits.transportOk) << fits.error;
    EXPECT_EQ(fits.status, 200);
    EXPECT_EQ(fits.body.size(), 2048u);

    // The thread returns from listening only after stop, so joining first would hang.
    server.stop();
    t.join();
}

}  // namespace
