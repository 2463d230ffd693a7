#include "audio/decoding/huge_page_advice.h"

#include <sys/mman.h>

#include <cstdint>

namespace vlm {

void adviseHugePages(void* data, std::size_t bytes)
{
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t end = begin + bytes;
    const std::uintptr_t alignedBegin = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t alignedEnd = end & ~(hugePage - 1);
    if (data == nullptr || alignedEnd <= alignedBegin)
        return;
    madvise(reinterpret_cast<void*>(alignedBegin), alignedEnd - alignedBegin, MADV_HUGEPAGE);
}

}  // namespace vlm
