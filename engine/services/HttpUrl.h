// What the HTTP clients share about URLs: the parts of a URL as the client's own parser reads
// them (each client supplies ParseUrl: libcurl's on the desktop, the browser's on the web), and
// the rules of Http.h on them.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct ParsedUrl {
    std::string scheme;  // lower case
    std::string host;    // lower case, IPv4 forms such as 127.1 written as a.b.c.d, IPv6 in brackets
    std::string port;    // the given one or the scheme's default
};

// The URL's parts, or nothing when it does not parse.
std::optional<ParsedUrl> ParseUrl(const std::string& url);

// Whether a host, as ParseUrl gives it, is this machine without asking a resolver.
bool IsLoopbackHost(const std::string& host);

}  // namespace engine
