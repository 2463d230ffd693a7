#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

namespace vlm::app {

// Ordered hash combination: the same fields in another order give another hash.
inline void combineHash(std::size_t& seed, std::size_t value)
{
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

template <typename T>
void combineFieldHash(std::size_t& seed, const T& field)
{
    if constexpr (std::is_enum_v<T>) {
        combineHash(seed, std::hash<std::underlying_type_t<T>>{}(static_cast<std::underlying_type_t<T>>(field)));
    } else if constexpr (std::is_floating_point_v<T>) {
        // 0.0 and -0.0 compare equal, so they must hash alike.
        combineHash(seed, std::hash<T>{}(field == T(0) ? T(0) : field));
    } else {
        combineHash(seed, std::hash<T>{}(field));
    }
}

template <typename... Fields>
std::size_t hashFields(const Fields&... fields)
{
    std::size_t seed = 0;
    (combineFieldHash(seed, fields), ...);
    return seed;
}

}  // namespace vlm::app
