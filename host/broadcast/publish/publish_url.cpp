#include "publish_url.h"

#include "url_authority.h"

namespace vlm {

std::string buildServerUrl(std::string_view serverUrl, int port)
{
    const UrlAuthority parts = splitUrlAuthority(serverUrl);
    const bool namesPort = !parts.portSeparator.empty()
        || (!isBracketedIpv6Literal(parts.host) && parts.host.find(':') != std::string_view::npos);

    std::string result(serverUrl.substr(0, serverUrl.size() - parts.tail.size()));
    if (!namesPort && port != 0 && port != 1935) {
        result += ':';
        result += std::to_string(port);
    }
    result += parts.tail;
    return result;
}

std::string buildPublishUrl(std::string_view serverUrl, int port, std::string_view streamKey)
{
    return appendStreamKey(buildServerUrl(serverUrl, port), streamKey);
}

std::string appendStreamKey(std::string url, std::string_view streamKey)
{
    if (!streamKey.empty()) {
        if (url.empty() || url.back() != '/')
            url += '/';
        url += streamKey;
    }
    return url;
}

bool isSupportedServerUrl(std::string_view serverUrl)
{
    for (const unsigned char character : serverUrl) {
        if (character <= ' ' || character == 0x7F)
            return false;
    }
    if (!serverUrl.starts_with("rtmp://") && !serverUrl.starts_with("rtmps://"))
        return false;
    return !unbracketedHost(splitUrlAuthority(serverUrl).host).empty();
}

}  // namespace vlm
