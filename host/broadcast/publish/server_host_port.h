#pragma once

#include <string>
#include <string_view>

namespace vlm {

// Where the reachability probe connects: a host name or address (an IPv6 literal without its
// brackets) and a TCP port.
struct ServerHostPort {
    std::string host;
    int port = 0;
};

// Reads the host and port from the authority of a server URL (never the publish URL, so the
// stream key does not reach the probe). A missing, non-numeric or non-positive port gives the
// scheme's default: 443 for rtmps, 1935 otherwise.
ServerHostPort parseServerHostPort(std::string_view serverUrl);

}  // namespace vlm
