#include "url_authority.h"

namespace vlm {

UrlAuthority splitUrlAuthority(std::string_view url)
{
    UrlAuthority parts;
    std::string_view rest = url;
    const std::size_t schemeEnd = url.size() < 3 ? std::string_view::npos : url.find("://");
    if (schemeEnd != std::string_view::npos) {
        parts.prefix = url.substr(0, schemeEnd + 3);
        rest = url.substr(schemeEnd + 3);
    }

    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos)
        parts.tail = rest.substr(slash);

    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        parts.userInfo = authority.substr(0, at + 1);
        authority = authority.substr(at + 1);
    }

    std::size_t colon = std::string_view::npos;
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t closing = authority.find(']');
        if (closing != std::string_view::npos && closing + 1 < authority.size() && authority[closing + 1] == ':')
            colon = closing + 1;
    } else {
        colon = authority.find(':');
    }

    parts.host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
        parts.portSeparator = authority.substr(colon, 1);
        parts.port = authority.substr(colon + 1);
    }
    return parts;
}

bool isBracketedIpv6Literal(std::string_view host)
{
    return host.size() >= 2 && host.front() == '[' && host.back() == ']';
}

std::string_view unbracketedHost(std::string_view host)
{
    if (isBracketedIpv6Literal(host))
        return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace vlm
