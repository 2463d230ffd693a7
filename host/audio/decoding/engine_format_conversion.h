#pragma once

#include "audio/decoding/decoded_audio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

// Converts decoded audio to 48000 Hz with `outputChannels` channels by linear interpolation
// in double-precision positions. Audio already at 48000 Hz with that channel count is
// taken unchanged. Returns false, with an empty output, when nothing comes out or the
// result would be longer than maximumClipFrames.
bool convertDecodedAudio(DecodedAudio&& decoded, std::uint32_t outputChannels,
                         std::vector<std::int16_t>& output);

// readAudioFile followed by convertDecodedAudio.
bool convertToEngineFormat(const std::string& path, std::uint32_t outputChannels,
                           std::vector<std::int16_t>& output);

}  // namespace vlm
