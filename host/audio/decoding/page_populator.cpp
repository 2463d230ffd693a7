#include "audio/decoding/page_populator.h"

#include "audio/decoding/whole_pages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace vlm {

namespace {

// One huge page: small enough to stay ahead of the writer from the start, large enough that
// the calls cost nothing beside the zeroing.
constexpr std::size_t kStepBytes = std::size_t{2} << 20;
// Below a few steps the writer catches up with the populator at once (a sound pad, a jingle):
// no thread for those.
constexpr std::size_t kSmallestBuffer = 4 * kStepBytes;

}  // namespace

PagePopulator::~PagePopulator()
{
    stop();
}

void PagePopulator::start(void* data, std::size_t bytes)
{
    stop();
    const WholePages pages = wholePagesWithin(data, 0, bytes, systemPageBytes());
    if (data == nullptr || pages.bytes() < kSmallestBuffer)
        return;
    _isStopping.store(false, std::memory_order_relaxed);
    try {
        _thread = std::thread([this, pages] {
            for (std::uintptr_t at = pages.begin; at < pages.end && !_isStopping.load(std::memory_order_relaxed);) {
                const std::size_t length = std::min<std::uintptr_t>(kStepBytes, pages.end - at);
                if (madvise(reinterpret_cast<void*>(at), length, MADV_POPULATE_WRITE) != 0)
                    return;
                at += length;
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the writes fault the pages in themselves.
    }
}

void PagePopulator::stop()
{
    _isStopping.store(true, std::memory_order_relaxed);
    if (_thread.joinable())
        _thread.join();
}

}  // namespace vlm
