#pragma once

#include <cstddef>

namespace vlm {

// Asks the kernel to back a large, not yet touched buffer with huge pages. A whole decoded
// file is tens or hundreds of megabytes; faulting it in 4 KiB pages costs more than the
// decoding itself. Only a hint: nothing changes when the kernel declines.
void adviseHugePages(void* data, std::size_t bytes);

}  // namespace vlm
