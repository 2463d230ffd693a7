#include "publish_target.h"

#include "publish_url.h"

namespace vlm {

namespace {

std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](unsigned char character) { return character <= ' ' || character == 0x7F; };
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<PublishTarget> readPublishTarget(std::string_view serverUrl, std::int32_t port,
                                               std::string_view streamKey)
{
    PublishTarget target;
    target.serverUrl = trimmed(serverUrl);
    target.streamKey = trimmed(streamKey);
    target.port = port;
    if (!isSupportedServerUrl(target.serverUrl))
        return std::nullopt;
    const std::string serverUrlWithPort = buildServerUrl(target.serverUrl, port);
    target.publishUrl = appendStreamKey(serverUrlWithPort, target.streamKey);
    target.probe = parseServerHostPort(serverUrlWithPort);
    return target;
}

}  // namespace vlm
