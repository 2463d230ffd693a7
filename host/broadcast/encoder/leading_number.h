#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

// A leading decimal number read the way atoll does (blanks, optional sign, digits), saturating
// where atoll would overflow. Text without one reads as 0.
std::int64_t leadingNumber(std::string_view text);

}  // namespace vlm
