/*
 * Owns one file descriptor, with -1 meaning none. Moving hands it over and leaves the source
 * empty, and reset or destruction closes the held one first.
 */
#include "unique_fd.h"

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

}  // namespace vlm
