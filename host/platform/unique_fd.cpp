/*
 * A move takes the descriptor by release, which leaves the source at -1, so only one owner closes
 * it. reset closes the held descriptor before taking the new one.
 */
#include "unique_fd.h"

#include <fcntl.h>
#include <unistd.h>

namespace vlm {

UniqueFd::UniqueFd(UniqueFd&& other) noexcept : _descriptor(other.release()) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

UniqueFd::~UniqueFd()
{
    reset();
}

int UniqueFd::release()
{
    const int descriptor = _descriptor;
    _descriptor = -1;
    return descriptor;
}

void UniqueFd::reset(int descriptor)
{
    if (_descriptor >= 0)
        ::close(_descriptor);
    _descriptor = descriptor;
}

std::optional<Pipe> createPipe()
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    // Both ends are owned together, so dropping the Pipe closes them.
    return Pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

}  // namespace vlm
