#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

// What one connection attempt asks of the encoder.
struct EncoderCommand {
    std::string encoderPath;
    std::string publishUrl;
    int audioBitrateKbps = 0;
    bool isStereo = true;
    bool isVideoRequested = false;
    int videoWidth = 0;
    int videoHeight = 0;
    int videoFps = 0;
    int videoBitrateKbps = 0;
    // 0 when no loopback listener serves pictures; the attempt then carries sound alone.
    std::uint16_t loopbackPort = 0;
    // Debian's encoder has no OpenH264; libx264 tuned for live use takes its place.
    bool hasOpenH264 = false;
};

// Seconds of silence on the link after which the encoder gives up, so a dead server ends the
// attempt instead of leaving it live for ever.
inline constexpr const char* encoderLinkTimeoutMicroseconds = "15000000";

// The encoder's argument vector (argument 0 is its path), for a direct exec without a shell.
std::vector<std::string> buildEncoderArguments(const EncoderCommand& command);

}  // namespace vlm
