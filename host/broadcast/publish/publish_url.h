#pragma once

#include <string>
#include <string_view>

namespace vlm {

// The server URL with the port setting written into its authority when the URL names no port
// and the setting is neither 0 nor 1935 (both mean the URL's own or the default port).
std::string buildServerUrl(std::string_view serverUrl, int port);

// The URL the encoder publishes to: the server URL joined with the stream key by one "/".
std::string buildPublishUrl(std::string_view serverUrl, int port, std::string_view streamKey);

// A server URL, port already in it, joined with the stream key by one "/"; no key, no change.
std::string appendStreamKey(std::string serverUrlWithPort, std::string_view streamKey);

// Only RTMP and RTMPS servers with a host are published to; any other text would let the
// encoder write files or speak other protocols.
bool isSupportedServerUrl(std::string_view serverUrl);

}  // namespace vlm
