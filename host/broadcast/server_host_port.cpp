#include "server_host_port.h"

#include "url_authority.h"

#include <limits>

namespace vlm {

namespace {

bool isBlank(char character)
{
    return character == ' ' || (character >= '\t' && character <= '\r');
}

// Reads a leading decimal number the way atoi does, but saturating instead of overflowing.
long long leadingNumber(std::string_view text)
{
    std::size_t index = 0;
    while (index < text.size() && isBlank(text[index]))
        ++index;
    bool isNegative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        isNegative = text[index] == '-';
        ++index;
    }
    long long value = 0;
    for (; index < text.size() && text[index] >= '0' && text[index] <= '9'; ++index) {
        if (value < std::numeric_limits<int>::max())
            value = value * 10 + (text[index] - '0');
    }
    return isNegative ? -value : value;
}

}  // namespace

ServerHostPort parseServerHostPort(std::string_view serverUrl)
{
    const UrlAuthority parts = splitUrlAuthority(serverUrl);
    // ffmpeg publishes to rtmps:// on the TLS port when the URL names none.
    const int defaultPort = parts.prefix == "rtmps://" ? 443 : 1935;

    ServerHostPort result;
    result.host = std::string(unbracketedHost(parts.host));
    const long long port = leadingNumber(parts.port);
    result.port = port >= 1 && port <= std::numeric_limits<int>::max() ? static_cast<int>(port) : defaultPort;
    if (parts.portSeparator.empty())
        result.port = defaultPort;
    return result;
}

}  // namespace vlm
