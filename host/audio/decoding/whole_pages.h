#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace vlm {

// The whole pages of `pageBytes` (a power of two) that lie inside bytes [from, to) of `data`:
// what the kernel's page calls may be given without touching memory beside the range.
struct WholePages {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;

    std::size_t bytes() const { return end > begin ? static_cast<std::size_t>(end - begin) : 0; }
    void* start() const { return reinterpret_cast<void*>(begin); }
};

inline WholePages wholePagesWithin(const void* data, std::size_t from, std::size_t to, std::uintptr_t pageBytes)
{
    const auto base = reinterpret_cast<std::uintptr_t>(data);
    return {(base + from + pageBytes - 1) & ~(pageBytes - 1), (base + to) & ~(pageBytes - 1)};
}

inline std::uintptr_t systemPageBytes()
{
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace vlm
