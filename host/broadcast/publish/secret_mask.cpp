#include "secret_mask.h"

#include "url_authority.h"

#include <algorithm>

namespace vlm {

namespace {

bool endsAuthority(char character)
{
    return character == '/' || character == '\'' || character == '"' || character == '<' || character == '>'
        || static_cast<unsigned char>(character) <= ' ';
}

// Replaces the user:password of every "scheme://user:password@host" in the text.
std::string maskUserInfo(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    std::size_t search = 0;
    while (true) {
        const std::size_t separator = text.find("://", search);
        if (separator == std::string_view::npos)
            break;
        const std::size_t start = separator + 3;
        std::size_t end = start;
        while (end < text.size() && !endsAuthority(text[end]))
            ++end;
        const std::size_t at = text.substr(start, end - start).rfind('@');
        if (at != std::string_view::npos && at > 0) {
            result.append(text.substr(copied, start - copied));
            result.append(SecretMask::mask);
            copied = start + at;
        }
        search = std::max(end, start);
    }
    result.append(text.substr(copied));
    return result;
}

void replaceAll(std::string& text, std::string_view secret)
{
    std::size_t position = text.find(secret);
    while (position != std::string::npos) {
        text.replace(position, secret.size(), SecretMask::mask);
        position = text.find(secret, position + SecretMask::mask.size());
    }
}

}  // namespace

SecretMask::SecretMask(std::string_view serverUrl, std::string_view streamKey)
{
    if (!streamKey.empty())
        _secrets.emplace_back(streamKey);
    std::string_view userInfo = splitUrlAuthority(serverUrl).userInfo;
    if (!userInfo.empty()) {
        userInfo.remove_suffix(1);
        if (!userInfo.empty())
            _secrets.emplace_back(userInfo);
        const std::size_t colon = userInfo.find(':');
        if (colon != std::string_view::npos && colon + 1 < userInfo.size())
            _secrets.emplace_back(userInfo.substr(colon + 1));
    }
    // The longest first, so a secret that contains another is masked whole.
    std::sort(_secrets.begin(), _secrets.end(),
              [](const std::string& left, const std::string& right) { return left.size() > right.size(); });
}

std::string SecretMask::apply(std::string_view text) const
{
    std::string result = maskUserInfo(text);
    for (const std::string& secret : _secrets)
        replaceAll(result, secret);
    return result;
}

}  // namespace vlm
