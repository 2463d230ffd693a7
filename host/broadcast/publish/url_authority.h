#pragma once

#include <string_view>

namespace vlm {

// The parts of a server URL around its authority, as views into the URL:
// prefix + userInfo + host + portSeparator + port + tail == url.
struct UrlAuthority {
    std::string_view prefix;         // up to and including the first "://", or empty
    std::string_view userInfo;       // "user:password@", or empty
    std::string_view host;           // an IPv6 literal keeps its brackets
    std::string_view portSeparator;  // ":" when the authority names a port, else empty
    std::string_view port;           // the text after that ":", possibly not a number
    std::string_view tail;           // from the first "/" after the prefix on, or empty
};

// A URL without "://" has no scheme: its authority starts at its first character.
UrlAuthority splitUrlAuthority(std::string_view url);

// True when host is an IPv6 literal in its brackets: "[" first and "]" last.
bool isBracketedIpv6Literal(std::string_view host);

// The host without the brackets of an IPv6 literal, as name resolution wants it.
std::string_view unbracketedHost(std::string_view host);

}  // namespace vlm
