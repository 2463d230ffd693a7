#pragma once

#include "server_host_port.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlm {

// Where one session publishes: the server URL, port and stream key of "start", checked and read
// once, then handed down unchanged to the probe, the mask and the encoder.
struct PublishTarget {
    // As given, without surrounding blanks.
    std::string serverUrl;
    std::string streamKey;
    // 0 or 1935: the URL's own or the default port.
    std::int32_t port = 1935;
    // The URL the encoder publishes to.
    std::string publishUrl;
    // Where the reachability probe connects; read from the server URL, so the key never reaches it.
    ServerHostPort probe;
};

// None when the server URL is not one the encoder may publish to.
std::optional<PublishTarget> readPublishTarget(std::string_view serverUrl, std::int32_t port,
                                               std::string_view streamKey);

}  // namespace vlm
