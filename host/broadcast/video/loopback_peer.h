#pragma once

#include <sys/types.h>

namespace vlm {

// Whether the other end of an accepted loopback TCP connection belongs to this user and, when
// expectedProcessId is above 0, is held by that process. TCP sockets carry no peer credentials, so
// the peer's socket is looked up in the kernel's connection table and among the process's
// descriptors. Anything that cannot be established counts as a stranger.
bool isLoopbackPeerAllowed(int connection, pid_t expectedProcessId);

}  // namespace vlm
