#pragma once

#include <atomic>
#include <functional>
#include <string_view>

namespace vlm {

// Reads the encoder's output in pieces of at most 1024 bytes and hands each complete non-empty
// line to onLine, until the pipe ends or fails or stopRequested is found set. Text after the
// last line end is dropped. The descriptor stays open: its owner closes it.
void readEncoderOutput(int descriptor,
                       const std::atomic<bool>& stopRequested,
                       const std::function<void(std::string_view line)>& onLine);

}  // namespace vlm
