/*
 * Rounds the buffer inward to 2 MiB boundaries and advises only the whole huge pages inside; a
 * buffer holding none gets no call.
 */
#include "audio/decoding/huge_page_advice.h"

#include "audio/decoding/whole_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace vlm {

void adviseHugePages(void* data, std::size_t bytes)
{
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const WholePages pages = wholePagesWithin(data, 0, bytes, hugePage);
    if (data == nullptr || pages.bytes() == 0)
        return;
    madvise(pages.start(), pages.bytes(), MADV_HUGEPAGE);
}

}  // namespace vlm
