#include "engine/services/HttpUrl.h"

#include <arpa/inet.h>

#include <cctype>

#include "engine/services/Http.h"

namespace engine {

// `host` as the URL parser gives it (lower case, IPv4 forms such as 127.1 already written as
// a.b.c.d, IPv6 in brackets). Only what is loopback without asking a resolver counts: libcurl
// answers "localhost" itself, and a real address literal is never looked up, whereas a name
// such as 127.999.0.1 goes to the resolver, which may answer with any address.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        in6_addr v6{};
        std::string inner = host.substr(1, host.size() - 2);
        return inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
    }
    return false;
}

std::string FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool IsLoopbackUrl(const std::string& url) {
    auto parsed = ParseUrl(url);
    return parsed && IsLoopbackHost(parsed->host);
}

std::string RefusedUrlReason(const std::string& url, const HttpPolicy& policy) {
    if (url.empty()) return "no URL is set";
    auto parsed = ParseUrl(url);
    if (!parsed) return "the URL does not parse";
    if (parsed->scheme == "https") return "";
    if (parsed->scheme != "http") return "only http and https URLs are used";
    if (IsLoopbackHost(parsed->host) || policy.allowPlainHttp) return "";
    return "plain HTTP goes only to this machine unless the policy allows other hosts";
}

}  // namespace engine
