#pragma once

#include <cstdint>
#include <string_view>

namespace vlm {

// What one line of the encoder's output says about the attempt.
struct EncoderOutputLine {
    // The output header or progress shows that the encoder reached the server.
    bool showsConnection = false;
    // Positive when the line reports the output bitrate (kbit/s, fraction dropped).
    int bitrateKbps = 0;
    // Positive when the line reports the output size (bytes, from kibibytes).
    std::int64_t outputBytes = 0;
    // Progress lines are not logged unless they also report an error.
    bool isProgress = false;
    bool isError = false;
    // The encoder lacks a codec it was asked for; retrying cannot help.
    bool isCodecUnavailable = false;

    // "ERROR", "INFO", or empty for a progress line that is not logged.
    std::string_view logSeverity() const;
};

// Looks at one non-empty line exactly as the encoder wrote it (byte for byte, case-sensitive).
EncoderOutputLine analyseEncoderLine(std::string_view line);

}  // namespace vlm
