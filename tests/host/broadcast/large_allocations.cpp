/*
 * Counts heap allocations at or above a size threshold by replacing the global operator new and
 * delete, sharing two atomics with LargeAllocations. The constructor zeroes the tally and arms the
 * threshold, the destructor disarms it, and count reads the tally. The deletes only free memory.
 */
#include "large_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// None while nothing counts.
std::atomic<std::size_t> countedSize{0};
std::atomic<int> counted{0};

void* allocate(std::size_t size)
{
    const std::size_t atLeast = countedSize.load(std::memory_order_relaxed);
    // A threshold of zero means no instance is armed, so nothing is counted.
    if (atLeast != 0 && size >= atLeast)
        counted.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request asks malloc for one byte, so it still gets a usable pointer.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

// This program's allocations all pass here; only the counting is added.
void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace vlm::test {

LargeAllocations::LargeAllocations(std::size_t atLeast)
{
    counted = 0;
    countedSize = atLeast;
}

LargeAllocations::~LargeAllocations()
{
    countedSize = 0;
}

int LargeAllocations::count() const
{
    return counted.load();
}

}  // namespace vlm::test
