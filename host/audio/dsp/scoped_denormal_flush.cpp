#include "scoped_denormal_flush.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace vlm {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// MXCSR bit 15 flushes results to zero, bit 6 treats denormal inputs as zero.
constexpr unsigned int kFlushModes = 0x8040;

std::uint64_t readMode()
{
    return _mm_getcsr();
}

void writeMode(std::uint64_t mode)
{
    _mm_setcsr(static_cast<unsigned int>(mode));
}

std::uint64_t withFlush(std::uint64_t mode)
{
    return mode | kFlushModes;
}
#elif defined(__aarch64__)
// FPCR bit 24 flushes both denormal inputs and results to zero.
constexpr std::uint64_t kFlushModes = std::uint64_t{1} << 24;

std::uint64_t readMode()
{
    return __builtin_aarch64_get_fpcr64();
}

void writeMode(std::uint64_t mode)
{
    __builtin_aarch64_set_fpcr64(mode);
}

std::uint64_t withFlush(std::uint64_t mode)
{
    return mode | kFlushModes;
}
#else
// Other processors keep their default mode; the blocks stay correct, only slower in tails.
std::uint64_t readMode()
{
    return 0;
}

void writeMode(std::uint64_t)
{
}

std::uint64_t withFlush(std::uint64_t mode)
{
    return mode;
}
#endif

}  // namespace

ScopedDenormalFlush::ScopedDenormalFlush()
    : _previousMode(readMode())
{
    writeMode(withFlush(_previousMode));
}

ScopedDenormalFlush::~ScopedDenormalFlush()
{
    writeMode(_previousMode);
}

}  // namespace vlm
