#pragma once

#include "audio/decoding/decoded_audio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

// The value, in -1..1, that output channel `outputChannel` of `outputChannels` takes from
// source frame `frame`: mono is duplicated, a mono output takes the truncated integer mean,
// and otherwise channel min(outputChannel, channels - 1) is taken, so stereo from a
// many-channel file is channels 0 and 1 with the rest dropped.
float mapChannel(const DecodedAudio& decoded, std::uint64_t frame, std::uint32_t outputChannel,
                 std::uint32_t outputChannels);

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
