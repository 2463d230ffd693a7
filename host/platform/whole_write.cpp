/*
 * Writes a whole span in a loop of write or pwrite calls. A short write advances the span and
 * EINTR retries. EAGAIN waits in poll until the descriptor is writable. Any other error, or a
 * write of zero bytes, ends the loop with the count so far.
 */
#include "whole_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace vlm {

namespace {

// A non-blocking descriptor that is full waits here until it takes bytes again.
bool waitUntilWritable(int descriptor)
{
    pollfd watched{descriptor, POLLOUT, 0};
    while (true) {
        // The -1 timeout waits with no limit. An error or hang-up also counts as ready, and the
        // next write then reports it.
        const int ready = ::poll(&watched, 1, -1);
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

template <typename WriteSome>
WholeWrite writeEvery(std::span<const std::byte> bytes, int descriptor, WriteSome writeSome)
{
    WholeWrite result;
    while (result.written < bytes.size()) {
        const ssize_t count = writeSome(bytes.subspan(result.written));
        if (count > 0) {
            result.written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitUntilWritable(descriptor))
            continue;
        // A write that returned 0 sets no errno, so it is reported as EIO.
        result.error = count < 0 ? errno : EIO;
        break;
    }
    return result;
}

}  // namespace

WholeWrite writeWhole(int descriptor, std::span<const std::byte> bytes)
{
    return writeEvery(bytes, descriptor, [descriptor](std::span<const std::byte> rest) {
        return ::write(descriptor, rest.data(), rest.size());
    });
}

WholeWrite writeWholeAt(int descriptor, std::span<const std::byte> bytes, off_t position)
{
    const std::span<const std::byte> all = bytes;
    return writeEvery(bytes, descriptor, [descriptor, all, position](std::span<const std::byte> rest) {
        // The position follows the bytes already written: after 3 of 10 bytes at position 100, the
        // next pwrite starts at 103.
        const auto done = static_cast<off_t>(all.size() - rest.size());
        return ::pwrite(descriptor, rest.data(), rest.size(), position + done);
    });
}

}  // namespace vlm
