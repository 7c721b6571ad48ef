// The default HTTP client on libcurl: one easy handle per exchange, on its own worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include "engine/core/Context.h"
#include "engine/services/Http.h"
#include "engine/services/HttpUrl.h"

namespace engine {

// libcurl's URL parser, which the exchange itself uses too.
std::optional<ParsedUrl> ParseUrl(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<ParsedUrl> out;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            out = ParsedUrl{scheme, host, port};
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    if (out) {
        for (char& c : out->scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : out->host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->body.size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    sink->body.append(data, n);
    return n;
}

HttpResponse Perform(const HttpRequest& req) {
    HttpResponse out;
    if (std::string why = RefusedUrlReason(req.url, req.policy); !why.empty()) {
        out.error = why;
        return out;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = "the HTTP client could not start";
        return out;
    }
    Sink sink;
    sink.limit = req.policy.maxReplyBytes;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Content-Type: " + req.contentType).c_str());
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
    auto parsed = ParseUrl(req.url);
    bool loopback = parsed && IsLoopbackHost(parsed->host);
    curl_slist* connectTo = nullptr;
    if (!req.policy.connectAddress.empty() && parsed) {
        // HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT, an IPv6 address in brackets.
        std::string to = req.policy.connectAddress.find(':') != std::string::npos
                             ? "[" + req.policy.connectAddress + "]"
                             : req.policy.connectAddress;
        connectTo = curl_slist_append(
            nullptr, (parsed->host + ":" + parsed->port + ":" + to + ":" + parsed->port).c_str());
    }

    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // 0 would mean curl's own default (5 minutes) and no limit at all.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, req.policy.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, std::max(1L, req.policy.totalTimeoutMs));
    // A proxy from the environment would carry a loopback exchange (plain, or with the
    // certificate unchecked) off this machine.
    if (loopback) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    if (connectTo) curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.policy.maxReplyBytes));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, loopback ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, loopback ? 0L : 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        out.transportOk = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &out.status);
        out.body = std::move(sink.body);
    } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = "the reply is larger than " + std::to_string(req.policy.maxReplyBytes) + " bytes";
    } else {
        // The generic text only: curl's detailed message names the host.
        out.error = curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_slist_free_all(connectTo);
    return out;
}

class CurlHttpClient : public HttpClient {
  public:
    Async<HttpResponse> Post(HttpRequest request) override {
        GlobalInit();
        return RunOnWorker<HttpResponse>([req = std::move(request)] { return Perform(req); });
    }
};

}  // namespace

HttpClient& Http() {
    if (auto* context = Context::Current())
        if (auto* provided = context->Find<HttpClient>()) return *provided;
    static CurlHttpClient curlClient;
    return curlClient;
}

}  // namespace engine
