#pragma once

#include <sys/types.h>

#include <cstddef>
#include <span>

namespace vlm {

// How far a whole write got: every byte, or the count that reached the descriptor before
// the error that stopped it (an errno value; EIO for a write that took nothing).
struct WholeWrite {
    std::size_t written = 0;
    int error = 0;

    bool isComplete() const { return error == 0; }
};

// Writes every byte, resuming after signals, short writes and a full non-blocking descriptor.
WholeWrite writeWhole(int descriptor, std::span<const std::byte> bytes);

// The same at a file position, leaving the file offset where it was.
WholeWrite writeWholeAt(int descriptor, std::span<const std::byte> bytes, off_t position);

}  // namespace vlm
