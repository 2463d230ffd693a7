#include "models/camera/camera_text.h"

#include <algorithm>
#include <optional>

namespace vlm::app {

namespace {

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte length of the first `count` characters of the text, or none when it has fewer.
std::optional<std::size_t> lengthOfCharacters(std::string_view text, int count)
{
    std::size_t end = 0;
    for (int seen = 0; seen < count; ++seen) {
        if (end == text.size())
            return std::nullopt;
        ++end;
        while (end < text.size() && isContinuationByte(text[end]))
            ++end;
    }
    return end;
}

bool isSpace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r' || character == '\v'
        || character == '\f';
}

}  // namespace

std::string trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool isBlank(std::string_view text)
{
    return trimmed(text).empty();
}

std::string asciiLower(std::string_view text)
{
    std::string lower(text);
    for (char& character : lower) {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return lower;
}

std::string cutToCharacters(std::string_view text, int count)
{
    const auto length = lengthOfCharacters(text, count);
    return std::string(length ? text.substr(0, *length) : text);
}

std::string boundedName(std::string_view name)
{
    return cutToCharacters(name, kMaxNameCharacters);
}

bool isBoundedId(std::string_view id)
{
    const auto length = lengthOfCharacters(id, kMaxIdCharacters);
    return !length || *length == id.size();
}

bool isSixDigits(std::string_view text)
{
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace vlm::app
