#include "audio/decoding/engine_format_conversion.h"

#include "audio/decoding/audio_file_reader.h"
#include "audio/decoding/huge_page_advice.h"

#include <algorithm>
#include <new>
#include <utility>

namespace vlm {

namespace {

// The value, in -1..1, that output channel `outputChannel` of `outputChannels` takes from one
// source frame: mono is duplicated, a mono output takes the truncated integer mean, and
// otherwise channel min(outputChannel, channels - 1) is taken, so stereo from a many-channel
// file is channels 0 and 1 with the rest dropped.
float channelValue(const std::int16_t* frame, std::uint32_t channels, std::uint32_t outputChannel,
                   std::uint32_t outputChannels)
{
    if (channels == outputChannels)
        return static_cast<float>(frame[outputChannel]) / 32768.0f;
    if (channels == 1)
        return static_cast<float>(frame[0]) / 32768.0f;
    if (outputChannels == 1) {
        std::int64_t sum = 0;
        for (std::uint32_t channel = 0; channel < channels; ++channel)
            sum += frame[channel];
        const auto mean = static_cast<std::int16_t>(sum / static_cast<std::int64_t>(channels));
        return static_cast<float>(mean) / 32768.0f;
    }
    return static_cast<float>(frame[std::min(outputChannel, channels - 1)]) / 32768.0f;
}

}  // namespace

bool convertDecodedAudio(DecodedAudio&& decoded, std::uint32_t outputChannels,
                         std::vector<std::int16_t>& output)
{
    output.clear();
    const std::uint32_t channels = decoded.channels;
    const std::uint32_t rate = decoded.sampleRate;
    if (decoded.samples.empty() || channels == 0 || outputChannels == 0 || rate == 0)
        return false;
    const std::uint64_t sourceFrames = decoded.samples.size() / channels;

    if (rate == engineSampleRate && channels == outputChannels) {
        output = std::move(decoded.samples);
        output.resize(sourceFrames * channels);
    } else if (sourceFrames > 0) {
        const double step = static_cast<double>(rate) / static_cast<double>(engineSampleRate);
        const auto outputFrames = static_cast<std::uint64_t>(
            static_cast<double>(sourceFrames) * static_cast<double>(engineSampleRate) / static_cast<double>(rate)
            + 0.5);
        if (outputFrames > static_cast<std::uint64_t>(maximumClipFrames))
            return false;
        try {
            output.reserve(outputFrames * outputChannels);
            adviseHugePages(output.data(), output.capacity() * sizeof(std::int16_t));
        } catch (const std::bad_alloc&) {
            output = {};
            return false;
        }
        const std::uint64_t lastFrame = sourceFrames - 1;
        const std::int16_t* source = decoded.samples.data();
        for (std::uint64_t index = 0; index < outputFrames; ++index) {
            const double position = static_cast<double>(index) * step;
            const std::uint64_t base = std::min(static_cast<std::uint64_t>(position), lastFrame);
            const std::uint64_t next = base + 1 < sourceFrames ? base + 1 : lastFrame;
            const auto fraction = static_cast<float>(position - static_cast<double>(base));
            for (std::uint32_t channel = 0; channel < outputChannels; ++channel) {
                const float from = channelValue(source + base * channels, channels, channel, outputChannels);
                const float to = channelValue(source + next * channels, channels, channel, outputChannels);
                const float value = std::clamp(from + (to - from) * fraction, -1.0f, 1.0f);
                output.push_back(static_cast<std::int16_t>(value * 32767.0f));
            }
        }
    }
    return !output.empty();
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
