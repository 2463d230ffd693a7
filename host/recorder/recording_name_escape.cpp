#include "recording_name_escape.h"

#include <cstdint>

namespace vlm {

namespace {

// Length of the valid UTF-8 sequence at the start of text, or 0 when it does not start one
// (overlong forms, surrogates and values past U+10FFFF are not valid).
std::size_t validSequenceLength(std::string_view text)
{
    const auto byte = [&text](std::size_t index) { return static_cast<std::uint8_t>(text[index]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t index = 2; index < length; ++index) {
        if (byte(index) < 0x80 || byte(index) > 0xBF)
            return 0;
    }
    return length;
}

bool isValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = validSequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

void appendEscaped(std::string& out, std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += '%';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

}  // namespace

std::string escapedRecordingName(std::string_view rawName)
{
    if (isValidUtf8(rawName))
        return std::string(rawName);
    std::string escaped;
    while (!rawName.empty()) {
        const std::size_t length = validSequenceLength(rawName);
        if (length == 0 || rawName.front() == '%') {
            appendEscaped(escaped, static_cast<std::uint8_t>(rawName.front()));
            rawName.remove_prefix(1);
        } else {
            escaped.append(rawName.substr(0, length));
            rawName.remove_prefix(length);
        }
    }
    return escaped;
}

std::optional<std::string> unescapedRecordingName(std::string_view listedName)
{
    std::string raw;
    bool hasEscape = false;
    for (std::size_t index = 0; index < listedName.size(); ++index) {
        if (listedName[index] != '%') {
            raw += listedName[index];
            continue;
        }
        if (index + 2 >= listedName.size())
            return std::nullopt;
        const int high = hexValue(listedName[index + 1]);
        const int low = hexValue(listedName[index + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        raw += static_cast<char>(high * 16 + low);
        index += 2;
        hasEscape = true;
    }
    // Only the one form the listing writes reaches a file: a valid name is never escaped, and
    // an escape of a byte that needs none is not the listed name.
    if (!hasEscape || isValidUtf8(raw) || escapedRecordingName(raw) != listedName)
        return std::nullopt;
    return raw;
}

}  // namespace vlm
