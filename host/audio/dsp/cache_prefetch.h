#pragma once

#include <algorithm>
#include <cstddef>

namespace vlm {

// Asks the cache for the lines of a range without waiting for them. Between two render blocks
// the machine runs other work that evicts the render's data, so a block that starts cold reads
// each buffer at full memory latency; prefetching everything a block will touch at its start
// lets those misses overlap instead of arriving one at a time. Changes no value.
template <int kForWriting>
void prefetchLines(const void* start, std::size_t bytes)
{
    constexpr std::size_t kLineBytes = 64;
    const char* first = static_cast<const char*>(start);
    for (std::size_t offset = 0; offset < bytes; offset += kLineBytes)
        __builtin_prefetch(first + offset, kForWriting, 3);
}

inline void prefetchForReading(const void* start, std::size_t bytes)
{
    prefetchLines<0>(start, bytes);
}

inline void prefetchForWriting(void* start, std::size_t bytes)
{
    prefetchLines<1>(start, bytes);
}

// The `count` values of a ring of `length` from `position` on, wrapping at its end; asked for
// writing, which serves the lines that are only read as well.
template <typename Value>
void prefetchRing(Value* ring, int length, int position, int count)
{
    if (length <= 0 || count <= 0)
        return;
    const int first = position < 0 ? position + length : position;
    const int firstRun = std::min(count, length - first);
    prefetchForWriting(ring + first, sizeof(Value) * static_cast<std::size_t>(firstRun));
    const int wrapped = std::min(count, length) - firstRun;
    if (wrapped > 0)
        prefetchForWriting(ring, sizeof(Value) * static_cast<std::size_t>(wrapped));
}

}  // namespace vlm
