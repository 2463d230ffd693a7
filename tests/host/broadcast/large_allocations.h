#pragma once

#include <cstddef>

namespace vlm::test {

// Counts what operator new hands out of at least a given size, on every thread, while one of
// these lives: a picture's worth of bytes allocated is a picture's worth copied.
class LargeAllocations {
public:
    explicit LargeAllocations(std::size_t atLeast);
    ~LargeAllocations();

    LargeAllocations(const LargeAllocations&) = delete;
    LargeAllocations& operator=(const LargeAllocations&) = delete;

    int count() const;
};

}  // namespace vlm::test
