#pragma once

#include "platform/unique_fd.h"

#include <cstdint>
#include <optional>

namespace vlm {

// A TCP listener on 127.0.0.1 at a port the system chose, from which the encoder pulls the
// program pictures.
struct LoopbackListener {
    UniqueFd socket;
    std::uint16_t port = 0;
};

// Empty when any step fails; the attempt then carries sound alone.
std::optional<LoopbackListener> createLoopbackListener();

}  // namespace vlm
