#include "leading_number.h"

#include <limits>

namespace vlm {

namespace {

bool isBlank(char character)
{
    return character == ' ' || (character >= '\t' && character <= '\r');
}

}  // namespace

std::int64_t leadingNumber(std::string_view text)
{
    std::size_t index = 0;
    while (index < text.size() && isBlank(text[index]))
        ++index;
    bool isNegative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        isNegative = text[index] == '-';
        ++index;
    }
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; index < text.size() && text[index] >= '0' && text[index] <= '9'; ++index) {
        const int digit = text[index] - '0';
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return isNegative ? -value : value;
}

}  // namespace vlm
