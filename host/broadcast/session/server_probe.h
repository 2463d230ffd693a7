#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace vlm {

// Whether a TCP connection to host:port can be opened. Each resolved address gets the whole
// budget, waited for in steps of at most 100 ms so that a set cancel flag ends the wait within
// a step; name resolution itself runs to its end. Nothing is sent.
bool probeServer(const std::string& host, int port, std::chrono::milliseconds budget,
                 const std::atomic<bool>& cancel);

}  // namespace vlm
