#include "audio/decoding/engine_format_converter.h"

#include "audio/decoding/decoded_audio.h"
#include "audio/decoding/huge_page_advice.h"
#include "audio/sample_rate.h"

#include <algorithm>
#include <new>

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

EngineFormatConverter::EngineFormatConverter(std::uint32_t sourceRate, std::uint32_t sourceChannels,
                                             std::uint32_t outputChannels, std::vector<std::int16_t>& output)
    : _sourceRate(sourceRate)
    , _sourceChannels(sourceChannels)
    , _outputChannels(outputChannels)
    , _isPassThrough(sourceRate == kEngineSampleRate && sourceChannels == outputChannels)
    , _step(static_cast<double>(sourceRate) / static_cast<double>(kEngineSampleRate))
    , _output(output)
{
    _output.clear();
}

std::uint64_t EngineFormatConverter::outputFramesFor(std::uint64_t sourceFrames, std::uint32_t sourceRate)
{
    return static_cast<std::uint64_t>(
        static_cast<double>(sourceFrames) * static_cast<double>(kEngineSampleRate) / static_cast<double>(sourceRate)
        + 0.5);
}

bool EngineFormatConverter::reserveFrames(std::uint64_t frames)
{
    const std::uint64_t bounded = std::min(frames, static_cast<std::uint64_t>(maximumClipFrames));
    try {
        _output.reserve(bounded * _outputChannels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    adviseHugePages(_output.data(), _output.capacity() * sizeof(std::int16_t));
    return true;
}

bool EngineFormatConverter::append(const std::int16_t* samples, std::uint64_t frames)
{
    if (_sourceChannels == 0 || _outputChannels == 0 || _sourceRate == 0)
        return false;
    if (frames == 0)
        return true;
    const std::uint64_t sampleCount = frames * _sourceChannels;
    _sourceFrames += frames;
    if (_isPassThrough) {
        if (_sourceFrames > static_cast<std::uint64_t>(maximumClipFrames))
            return false;
        _output.insert(_output.end(), samples, samples + sampleCount);
        return true;
    }
    _window.insert(_window.end(), samples, samples + sampleCount);
    // However long the rest of the source, the output holds at least this many frames, and
    // an output frame is final once the source frame after its position has arrived.
    const std::uint64_t surelyProduced = outputFramesFor(_sourceFrames, _sourceRate);
    std::uint64_t end = _outputFrames;
    while (end < surelyProduced
           && static_cast<std::uint64_t>(static_cast<double>(end) * _step) + 1 < _sourceFrames)
        ++end;
    if (!_produce(end, _sourceFrames - 1))
        return false;
    _dropUsedSource();
    return true;
}

bool EngineFormatConverter::finish()
{
    if (_sourceFrames == 0 || _sourceChannels == 0 || _outputChannels == 0 || _sourceRate == 0) {
        _output.clear();
        return false;
    }
    if (!_isPassThrough && !_produce(outputFramesFor(_sourceFrames, _sourceRate), _sourceFrames - 1)) {
        _output.clear();
        return false;
    }
    _window = {};
    return !_output.empty();
}

bool EngineFormatConverter::_produce(std::uint64_t endFrame, std::uint64_t lastSourceFrame)
{
    if (endFrame <= _outputFrames)
        return true;
    if (endFrame > static_cast<std::uint64_t>(maximumClipFrames))
        return false;
    const std::size_t first = _output.size();
    try {
        _output.resize(first + (endFrame - _outputFrames) * _outputChannels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::int16_t* out = _output.data() + first;
    const std::int16_t* window = _window.data();
    const std::uint32_t channels = _sourceChannels;
    const std::uint32_t outputChannels = _outputChannels;
    for (std::uint64_t index = _outputFrames; index < endFrame; ++index) {
        const double position = static_cast<double>(index) * _step;
        const std::uint64_t base = std::min(static_cast<std::uint64_t>(position), lastSourceFrame);
        const std::uint64_t next = base < lastSourceFrame ? base + 1 : lastSourceFrame;
        const auto fraction = static_cast<float>(position - static_cast<double>(base));
        const std::int16_t* baseFrame = window + (base - _windowStart) * channels;
        const std::int16_t* nextFrame = window + (next - _windowStart) * channels;
        for (std::uint32_t channel = 0; channel < outputChannels; ++channel) {
            const float from = channelValue(baseFrame, channels, channel, outputChannels);
            const float to = channelValue(nextFrame, channels, channel, outputChannels);
            const float value = std::clamp(from + (to - from) * fraction, -1.0f, 1.0f);
            *out++ = static_cast<std::int16_t>(value * 32767.0f);
        }
    }
    _outputFrames = endFrame;
    return true;
}

void EngineFormatConverter::_dropUsedSource()
{
    const auto needed = std::min(static_cast<std::uint64_t>(static_cast<double>(_outputFrames) * _step),
                                 _sourceFrames - 1);
    if (needed <= _windowStart)
        return;
    const std::uint64_t dropped = needed - _windowStart;
    _window.erase(_window.begin(), _window.begin() + static_cast<std::ptrdiff_t>(dropped * _sourceChannels));
    _windowStart = needed;
}

}  // namespace vlm
