// The HTTP client of the web build: the browser's fetch (through emscripten's fetch API) in
// place of libcurl. The exchange runs in the browser and its callbacks complete the awaited
// result on the main thread, where everything of a page runs. Unlike the desktop client,
// the browser follows redirects itself and checks certificates for every host, loopback
// included, and a connect address cannot be chosen (such a request is refused).
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/core/Context.h"
#include "engine/services/Http.h"
#include "engine/services/HttpUrl.h"

namespace engine {

namespace {

struct Exchange {
    Async<HttpResponse> result;
    HttpRequest request;  // the body and headers must outlive the fetch
    const char* headers[3] = {"Content-Type", nullptr, nullptr};
};

void Finish(emscripten_fetch_t* fetch) {
    std::unique_ptr<Exchange> x(static_cast<Exchange*>(fetch->userData));
    HttpResponse r;
    if (fetch->status == 0) {
        // No HTTP reply at all: no connection, a timeout, or the browser refused the request.
        r.error = fetch->readyState == 4 ? "no reply (no connection, refused, or timed out)"
                                         : "the exchange was cut off";
    } else if (fetch->numBytes > static_cast<uint64_t>(x->request.policy.maxReplyBytes)) {
        r.error = "the reply is larger than " + std::to_string(x->request.policy.maxReplyBytes) + " bytes";
    } else {
        r.transportOk = true;
        r.status = fetch->status;
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    x->result.Complete(std::move(r));
}

class FetchHttpClient : public HttpClient {
  public:
    Async<HttpResponse> Post(HttpRequest request) override {
        Async<HttpResponse> result;
        std::string refused = RefusedUrlReason(request.url, request.policy);
        if (refused.empty() && !request.policy.connectAddress.empty())
            refused = "a browser cannot connect to a chosen address";
        if (!refused.empty()) {
            HttpResponse r;
            r.error = refused;
            result.Complete(std::move(r));
            return result;
        }
        auto x = std::make_unique<Exchange>();
        x->result = result;
        x->request = std::move(request);
        x->headers[1] = x->request.contentType.c_str();

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "POST");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // The browser has no separate connect bound: the whole exchange is bounded.
        attr.timeoutMSecs = static_cast<unsigned>(std::max(1L, x->request.policy.totalTimeoutMs));
        attr.requestHeaders = x->request.contentType.empty() ? nullptr : x->headers;
        attr.requestData = x->request.body.data();
        attr.requestDataSize = x->request.body.size();
        attr.onsuccess = Finish;
        attr.onerror = Finish;
        const std::string url = x->request.url;
        attr.userData = x.release();
        emscripten_fetch(&attr, url.c_str());
        return result;
    }
};

}  // namespace

std::optional<ParsedUrl> ParseUrl(const std::string& url) {
    // The browser's own URL parser (it writes IPv4 forms such as 127.1 as a.b.c.d, as curl does).
    // clang-format off
    char* parts = reinterpret_cast<char*>(EM_ASM_INT({
        try {
            var u = new URL(UTF8ToString($0));
            var scheme = u.protocol.slice(0, -1);
            var port = u.port || (scheme == "https" ? "443" : scheme == "http" ? "80" : "");
            var text = scheme + "\n" + u.hostname + "\n" + port;
            var n = lengthBytesUTF8(text) + 1;
            var p = _malloc(n);
            stringToUTF8(text, p, n);
            return p;
        } catch (e) {
            return 0;
        }
    }, url.c_str()));
    // clang-format on
    if (!parts) return std::nullopt;
    std::string text(parts);
    std::free(parts);
    const size_t a = text.find('\n'), b = text.find('\n', a + 1);
    if (a == std::string::npos || b == std::string::npos) return std::nullopt;
    return ParsedUrl{text.substr(0, a), text.substr(a + 1, b - a - 1), text.substr(b + 1)};
}

HttpClient& Http() {
    if (auto* context = Context::Current())
        if (auto* provided = context->Find<HttpClient>()) return *provided;
    static FetchHttpClient fetchClient;
    return fetchClient;
}

}  // namespace engine
