/*
 * Text helpers for names and ids: ASCII trimming and case folding, plus UTF-8 aware cutting and
 * filtering that work on byte sequences. Character counts come from lengthOfCharacters, which
 * steps over continuation bytes. withoutControlCharacters decodes each sequence to decide whether
 * it stays.
 */
#include "models/camera/camera_text.h"

#include <algorithm>
#include <optional>

namespace vlm::app {

namespace {

bool isContinuationByte(char byte)
{
    // Continuation bytes have the bit pattern 10xxxxxx, so masking the top two bits and comparing
    // with 0x80 finds them.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte length of the first `count` characters of the text, or none when it has fewer.
std::optional<std::size_t> lengthOfCharacters(std::string_view text, int count)
{
    std::size_t end = 0;
    // Each step takes one lead byte and every continuation byte after it; for "é!" (C3 A9 21) and
    // a count of 1, end stops at 2.
    for (int seen = 0; seen < count; ++seen) {
        if (end == text.size())
            return std::nullopt;
        ++end;
        while (end < text.size() && isContinuationByte(text[end]))
            ++end;
    }
    return end;
}

// The length of the UTF-8 sequence its first byte starts, or 0 for a byte that starts none.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

char32_t decodedCharacter(std::string_view sequence)
{
    // Each case keeps the payload bits of the lead byte and six bits from each continuation byte;
    // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    const auto byte = [&sequence](std::size_t index) { return char32_t(static_cast<unsigned char>(sequence[index])); };
    switch (sequence.size()) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

bool isDirectionFormatting(char32_t character)
{
    return character == 0x061C || character == 0x200E || character == 0x200F
        || (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

bool isDropped(char32_t character)
{
    // C0 controls below space, DEL and the C1 range up to 0x9F.
    const bool isControl = character < 0x20 || (character >= 0x7F && character <= 0x9F);
    const bool isLineSeparator = character == 0x2028 || character == 0x2029;
    return isControl || isLineSeparator || isDirectionFormatting(character);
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
    // A text with count characters or fewer is returned whole.
    return std::string(length ? text.substr(0, *length) : text);
}

std::string withoutControlCharacters(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const int length = sequenceLength(static_cast<unsigned char>(text[index]));
        std::size_t end = index + 1;
        // The sequence stops at the first byte that is not a continuation, so a truncated sequence
        // consumes only its own bytes and the next lead byte is read fresh.
        while (end < text.size() && end < index + std::size_t(length) && isContinuationByte(text[end]))
            ++end;
        const std::string_view sequence = text.substr(index, end - index);
        index = end;
        // A broken sequence cannot be shown as anything: it goes too.
        if (length == 0 || sequence.size() != std::size_t(length))
            continue;
        const char32_t character = decodedCharacter(sequence);
        // Single-byte white space such as a tab or line break becomes a space here, before the
        // control check that would otherwise drop it.
        if (length == 1 && isSpace(sequence.front()))
            kept += ' ';
        else if (!isDropped(character))
            kept += sequence;
    }
    return kept;
}

std::string boundedName(std::string_view name)
{
    return cutToCharacters(withoutControlCharacters(name), kMaxNameCharacters);
}

bool isBoundedId(std::string_view id)
{
    const auto length = lengthOfCharacters(id, kMaxIdCharacters);
    // No length means the id has fewer than kMaxIdCharacters characters; otherwise those
    // characters must span the whole id, so a 65th character refuses it.
    return !length || *length == id.size();
}

bool isSixDigits(std::string_view text)
{
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace vlm::app
