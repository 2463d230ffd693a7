/*
 * Turns a decoded file into the engine's format in one call. When no conversion is needed, the
 * samples move straight into the output. Otherwise they go through one EngineFormatConverter,
 * which is sized for the whole result before a single append and finish.
 */
#include "audio/decoding/engine_format_conversion.h"

#include "audio/decoding/audio_file_reader.h"
#include "audio/decoding/engine_format_converter.h"

#include <utility>

namespace vlm {

bool convertDecodedAudio(DecodedAudio&& decoded, std::uint32_t outputChannels,
                         std::vector<std::int16_t>& output)
{
    output.clear();
    const std::uint32_t channels = decoded.channels;
    const std::uint32_t rate = decoded.sampleRate;
    if (decoded.samples.empty() || channels == 0 || outputChannels == 0 || rate == 0)
        return false;
    // Integer division drops a trailing partial frame: 7 stereo samples give 3 frames, so
    // pass-through trims the output to 6 samples.
    const std::uint64_t sourceFrames = decoded.samples.size() / channels;

    EngineFormatConverter converter(rate, channels, outputChannels, output);
    if (converter.isPassThrough()) {
        output = std::move(decoded.samples);
        output.resize(sourceFrames * channels);
        return !output.empty();
    }
    const std::uint64_t outputFrames = EngineFormatConverter::outputFramesFor(sourceFrames, rate);
    // Both reserve arguments are the exact result length, so the whole output is faulted in ahead.
    // A result over the cap is refused before any memory is reserved.
    if (outputFrames > static_cast<std::uint64_t>(maximumClipFrames)
        || !converter.reserveFrames(outputFrames, outputFrames)) {
        output = {};
        return false;
    }
    if (!converter.append(decoded.samples.data(), sourceFrames) || !converter.finish()) {
        output = {};
        return false;
    }
    return true;
}

bool convertToEngineFormat(const std::string& path, std::uint32_t outputChannels,
                           std::vector<std::int16_t>& output)
{
    output.clear();
    DecodedAudio decoded;
    if (!readAudioFile(path, decoded))
        return false;
    return convertDecodedAudio(std::move(decoded), outputChannels, output);
}

}  // namespace vlm
