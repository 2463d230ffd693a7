/*
 * Splits URI text into its generic parts and joins them back. parse takes off the fragment at the
 * first "#" and the query at the first "?", then reads a scheme and an authority from the left,
 * and leaves the rest as the path. readHostAndPort handles the authority once any user info is cut
 * off, and toString writes the parts back in the same order.
 */
#include "models/camera/uri.h"

namespace vlm::app {

namespace {

bool isAsciiLetter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool isAsciiDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool isScheme(std::string_view text)
{
    // A scheme must start with a letter and hold only letters, digits, "+", "-" and ".".
    if (text.empty() || !isAsciiLetter(text.front()))
        return false;
    for (const char character : text) {
        if (!isAsciiLetter(character) && !isAsciiDigit(character) && character != '+' && character != '-'
            && character != '.')
            return false;
    }
    return true;
}

bool isDecimal(std::string_view text)
{
    for (const char character : text) {
        if (!isAsciiDigit(character))
            return false;
    }
    return true;
}

// Splits "host[:port]" or "[v6]:port"; false when the form is broken.
bool readHostAndPort(std::string_view text, Uri& uri)
{
    std::string_view rest;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        if (close == std::string_view::npos)
            return false;
        // For "[::1]:8080" the host is "::1" and the rest is ":8080".
        uri.host = std::string(text.substr(1, close - 1));
        rest = text.substr(close + 1);
        // Text after "]" must be empty or start the port, so "[::1]x" fails.
        if (!rest.empty() && rest.front() != ':')
            return false;
    } else {
        const auto colon = text.find(':');
        // With no colon, substr(0, npos) takes the whole text as the host.
        uri.host = std::string(text.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : text.substr(colon);
    }
    if (rest.empty())
        return true;
    // The colon is dropped; "host:" gives a present but empty port, because isDecimal accepts "".
    const std::string_view port = rest.substr(1);
    if (!isDecimal(port))
        return false;
    uri.port = std::string(port);
    return true;
}

}  // namespace

std::optional<Uri> Uri::parse(std::string_view text)
{
    Uri uri;
    std::string_view rest = text;

    // The fragment is cut first, so "a#b?c" keeps "b?c" as its fragment and has no query.
    const auto fragmentStart = rest.find('#');
    if (fragmentStart != std::string_view::npos) {
        uri.fragment = std::string(rest.substr(fragmentStart + 1));
        rest = rest.substr(0, fragmentStart);
    }
    const auto queryStart = rest.find('?');
    if (queryStart != std::string_view::npos) {
        uri.query = std::string(rest.substr(queryStart + 1));
        rest = rest.substr(0, queryStart);
    }

    const auto colon = rest.find(':');
    // With no "/", find returns npos, which is larger than any colon, so "mailto:x" gets a scheme;
    // in "a/b:c" the slash comes first, so the whole text is a path.
    if (colon != std::string_view::npos && rest.find('/') > colon) {
        if (!isScheme(rest.substr(0, colon)))
            return std::nullopt;
        uri.scheme = std::string(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
    }

    if (rest.substr(0, 2) == "//") {
        uri.hasAuthority = true;
        rest = rest.substr(2);
        const auto pathStart = rest.find('/');
        std::string_view authority = rest.substr(0, pathStart);
        rest = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
        // The last "@" splits, so user info that itself holds "@" stays whole.
        const auto at = authority.rfind('@');
        if (at != std::string_view::npos) {
            uri.userInfo = std::string(authority.substr(0, at));
            authority = authority.substr(at + 1);
        }
        if (!readHostAndPort(authority, uri))
            return std::nullopt;
    }
    uri.path = std::string(rest);
    return uri;
}

std::string Uri::toString() const
{
    std::string text;
    if (!scheme.empty())
        text += scheme + ":";
    if (hasAuthority) {
        text += "//";
        if (userInfo)
            text += *userInfo + "@";
        // A host with a colon gets its brackets back, restoring the IPv6 literal form that parse
        // took off.
        text += host.find(':') == std::string::npos ? host : "[" + host + "]";
        // A present but empty port is written as a trailing colon, matching what parse read.
        if (port)
            text += ":" + *port;
    }
    text += path;
    if (query)
        text += "?" + *query;
    if (fragment)
        text += "#" + *fragment;
    return text;
}

}  // namespace vlm::app
