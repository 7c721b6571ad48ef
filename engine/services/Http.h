// The HTTP client: form POSTs performed on a worker thread, awaited by a routine that resumes
// on the main thread when the exchange is over.
//
//   engine::HttpResponse r = co_await engine::Http().Post(request);
//
// Every exchange is bounded: a connect timeout and a total time, after which it ends as a
// transport error, and a largest reply, beyond which it ends the same way. Only http: and
// https: URLs are accepted and redirects are not followed. HTTPS checks the server's
// certificate for every host but loopback; plain HTTP goes only to loopback unless the policy
// allows it for other hosts. Loopback is the name "localhost" or an address literal in
// 127.0.0.0/8 or ::1, and an exchange with it never goes through a proxy (so it stays on this
// machine); any other host, including a name that only looks like an address, is treated as
// remote.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

struct HttpPolicy {
    // Both bounds are at least 1 ms (a smaller value counts as 1 ms, never as "no limit").
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    size_t maxReplyBytes = 1 << 20;
    // Plain HTTP to a host other than loopback (a test backend on the local network).
    bool allowPlainHttp = false;
    // When set, the connection goes to this IP address (same port) instead of the address the
    // URL's host resolves to; everything else, the certificate check included, still follows
    // the URL's host. For a server reached through a tunnel, and for tests.
    std::string connectAddress;
};

struct HttpRequest {
    std::string url;
    std::string contentType;
    // Sent whole with its length (never chunked).
    std::string body;
    HttpPolicy policy;
};

struct HttpResponse {
    // False when no complete HTTP reply arrived: refused URL, no connection, timeout, reply too
    // large. `status` and `body` are then 0 and empty.
    bool transportOk = false;
    long status = 0;
    std::string body;
    // What went wrong, without the URL or anything else from the request.
    std::string error;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual Async<HttpResponse> Post(HttpRequest request) = 0;
};

// The running engine's client when one is provided (Context::Provide<HttpClient>, a test
// double), else the libcurl client, which keeps no state between exchanges.
HttpClient& Http();

// Why `url` may not be used under `policy`, or an empty text when it may. Checked by Post too.
std::string RefusedUrlReason(const std::string& url, const HttpPolicy& policy);
// Whether the URL's host is this machine (localhost, 127.0.0.0/8, ::1).
bool IsLoopbackUrl(const std::string& url);

// `text` as a value of an application/x-www-form-urlencoded body: letters, digits and "-._~"
// as they are, every other byte as %XX (so "+", "/" and "=" travel escaped).
std::string FormEncode(const std::string& text);

}  // namespace engine
