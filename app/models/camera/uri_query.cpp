/*
 * Encodes and decodes the key/value pairs of a URI query. write encodes each key and value with
 * encodeComponent and joins them with "=" and "&". read splits on "&" and "=", decodes each part
 * with decodeComponent, and rejects the whole query when any part has a broken percent escape or
 * does not decode to UTF-8.
 */
#include "models/camera/uri_query.h"

#include <algorithm>

namespace vlm::app {

namespace {

bool isUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
        || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

bool isUtf8(std::string_view bytes)
{
    std::size_t index = 0;
    while (index < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[index]);
        std::size_t length = 0;
        unsigned int codePoint = 0;
        if (lead < 0x80) {
            ++index;
            continue;
        }
        // The lead byte fixes the sequence length and gives the top bits of the code point.
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            // A continuation byte (10xxxxxx) or a byte from 0xF8 up cannot start a sequence.
            return false;
        }
        if (index + length > bytes.size())
            return false;
        for (std::size_t next = 1; next < length; ++next) {
            const auto continuation = static_cast<unsigned char>(bytes[index + next]);
            if ((continuation & 0xC0) != 0x80)
                return false;
            // For C3 A9, 0x03 shifted left by 6 is 0xC0, and OR-ing in 0x29 gives 0xE9.
            codePoint = (codePoint << 6) | (continuation & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        const unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // smallest is indexed by length; C0 80 decodes to 0, below 0x80, and is rejected as
        // overlong.
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        index += length;
    }
    return true;
}

}  // namespace

std::string UriQuery::encodeComponent(std::string_view text)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (isUnreserved(byte)) {
            encoded += character;
        } else if (byte == ' ') {
            // Spaces use the form style "+"; a literal "+" is not unreserved and becomes %2B, so
            // decodeComponent's "+"-to-space mapping cannot mangle it.
            encoded += '+';
        } else {
            encoded += '%';
            // High nibble first: "/" (0x2F) becomes "%2F".
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

std::optional<std::string> UriQuery::decodeComponent(std::string_view text)
{
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '+') {
            decoded += ' ';
        } else if (character == '%') {
            // Two hex digits must follow, so "%4" at the end fails.
            if (index + 2 >= text.size())
                return std::nullopt;
            const int high = hexValue(text[index + 1]);
            const int low = hexValue(text[index + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // Escapes decode to raw bytes, and UTF-8 is checked only on the finished string, so
            // %C3%A9 forms one valid character.
            decoded += static_cast<char>(high * 16 + low);
            index += 2;
        } else {
            decoded += character;
        }
    }
    if (!isUtf8(decoded))
        return std::nullopt;
    return decoded;
}

std::string UriQuery::write(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    std::string query;
    for (const auto& [key, value] : pairs) {
        if (!query.empty())
            query += '&';
        query += encodeComponent(key);
        // An empty value writes the key alone, and read turns a key without "=" back into "", so
        // the pair survives the round trip.
        if (!value.empty())
            query += '=' + encodeComponent(value);
    }
    return query;
}

std::optional<std::map<std::string, std::string>> UriQuery::read(std::string_view query)
{
    std::map<std::string, std::string> values;
    std::size_t start = 0;
    // The loop runs up to start equal to size so that the last pair is read; an empty query yields
    // an empty map.
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        // Empty pieces from "&&" or a trailing "&" are skipped.
        if (pair.empty())
            continue;
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c".
        const auto equals = pair.find('=');
        const auto key = decodeComponent(pair.substr(0, equals));
        const auto value = equals == std::string_view::npos ? std::optional<std::string>("")
                                                            : decodeComponent(pair.substr(equals + 1));
        if (!key || !value)
            return std::nullopt;
        // A repeated key keeps its last value: "a=1&a=2" gives a = "2".
        values[*key] = *value;
    }
    return values;
}

}  // namespace vlm::app
