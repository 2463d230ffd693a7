#include "server_host_port.h"

#include "broadcast/encoder/leading_number.h"
#include "url_authority.h"

#include <limits>

namespace vlm {

ServerHostPort parseServerHostPort(std::string_view serverUrl)
{
    const UrlAuthority parts = splitUrlAuthority(serverUrl);
    // ffmpeg publishes to rtmps:// on the TLS port when the URL names none.
    const int defaultPort = parts.prefix == "rtmps://" ? 443 : 1935;

    ServerHostPort result;
    result.host = std::string(unbracketedHost(parts.host));
    const std::int64_t port = leadingNumber(parts.port);
    result.port = port >= 1 && port <= std::numeric_limits<int>::max() ? static_cast<int>(port) : defaultPort;
    if (parts.portSeparator.empty())
        result.port = defaultPort;
    return result;
}

}  // namespace vlm
