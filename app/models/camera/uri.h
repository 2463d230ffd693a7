#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vlm::app {

// A URI split into its generic parts (scheme, authority, path, query, fragment), each kept
// as written. Parsing fails only on a broken scheme or authority: a colon before the first
// "/", "?" or "#" that does not end a valid scheme, a port that is not decimal, or an
// unclosed "[" host.
struct Uri {
    std::string scheme;
    bool hasAuthority = false;
    std::optional<std::string> userInfo;
    // Without the brackets of an IPv6 literal.
    std::string host;
    std::optional<std::string> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    static std::optional<Uri> parse(std::string_view text);
    std::string toString() const;
};

}  // namespace vlm::app
