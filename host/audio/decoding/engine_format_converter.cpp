#include "audio/decoding/engine_format_converter.h"

#include "audio/decoding/decoded_audio.h"
#include "audio/decoding/huge_page_advice.h"
#include "audio/decoding/whole_pages.h"
#include "audio/sample_rate.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

using Doubles4 = double __attribute__((vector_size(32)));
using Floats4 = float __attribute__((vector_size(16)));
using Integers4 = std::int32_t __attribute__((vector_size(16)));
using Integers8 = std::int32_t __attribute__((vector_size(32)));
using Samples8 = std::int16_t __attribute__((vector_size(16)));
using Samples4 = std::int16_t __attribute__((vector_size(8)));
using Longs2 = std::int64_t __attribute__((vector_size(16)));

// Each output frame's source frame and the one after it, per channel, for four output frames.
struct FramePairs {
    Samples4 fromLeft;
    Samples4 toLeft;
    Samples4 fromRight;
    Samples4 toRight;
};

// Whole loads of the neighbouring frames, sorted into channels in registers.
FramePairs stereoPairs(const std::int16_t* window, Integers4 frames)
{
    std::int64_t pairs[4] = {};
    for (int lane = 0; lane < 4; ++lane)
        std::memcpy(&pairs[lane], window + 2 * static_cast<std::ptrdiff_t>(frames[lane]), sizeof pairs[lane]);
    const auto first = reinterpret_cast<Samples8>(Longs2{pairs[0], pairs[1]});
    const auto second = reinterpret_cast<Samples8>(Longs2{pairs[2], pairs[3]});
    return {__builtin_shufflevector(first, second, 0, 4, 8, 12), __builtin_shufflevector(first, second, 2, 6, 10, 14),
            __builtin_shufflevector(first, second, 1, 5, 9, 13), __builtin_shufflevector(first, second, 3, 7, 11, 15)};
}

// Mono feeds both channels.
FramePairs monoPairs(const std::int16_t* window, Integers4 frames)
{
    std::int32_t pairs[4] = {};
    for (int lane = 0; lane < 4; ++lane)
        std::memcpy(&pairs[lane], window + frames[lane], sizeof pairs[lane]);
    const auto both = reinterpret_cast<Samples8>(Integers4{pairs[0], pairs[1], pairs[2], pairs[3]});
    const Samples4 from = __builtin_shufflevector(both, both, 0, 2, 4, 6);
    const Samples4 to = __builtin_shufflevector(both, both, 1, 3, 5, 7);
    return {from, to, from, to};
}

Floats4 toFloats(Samples4 samples)
{
    return __builtin_convertvector(__builtin_convertvector(samples, Integers4), Floats4);
}

// channelValue's interpolation, clamp and scaling for four frames of one channel.
Integers4 interpolatedLevels(Samples4 from, Samples4 to, Floats4 fraction)
{
    const Floats4 start = toFloats(from) / 32768.0f;
    const Floats4 end = toFloats(to) / 32768.0f;
    Floats4 value = start + (end - start) * fraction;
    // std::clamp's comparisons, lane by lane.
    value = value < -1.0f ? -1.0f : value;
    value = 1.0f < value ? 1.0f : value;
    return __builtin_convertvector(value * 32767.0f, Integers4);
}

constexpr std::uint64_t kLargestVectorFrame = (std::uint64_t{1} << 31) - 64;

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

bool EngineFormatConverter::reserveFrames(std::uint64_t frames, std::uint64_t expectedFrames)
{
    const std::uint64_t bounded = std::min(frames, static_cast<std::uint64_t>(maximumClipFrames));
    try {
        _output.reserve(bounded * _outputChannels);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::uint64_t filled = std::min<std::uint64_t>(expectedFrames * _outputChannels, _output.capacity());
    adviseHugePages(_output.data(), static_cast<std::size_t>(filled) * sizeof(std::int16_t));
    _populatedBytes = static_cast<std::size_t>(filled) * sizeof(std::int16_t);
    _populator.start(_output.data(), _populatedBytes);
    return true;
}

bool EngineFormatConverter::append(const std::int16_t* samples, std::uint64_t frames)
{
    if (_append(samples, frames))
        return true;
    // The caller drops the output when the load fails.
    _populator.stop();
    return false;
}

void EngineFormatConverter::_write(const std::int16_t* samples, std::size_t count)
{
    if (_output.size() + count > _output.capacity()) {
        _populator.stop();
        _populatedBytes = 0;
    }
    _output.insert(_output.end(), samples, samples + count);
}

void EngineFormatConverter::_releaseUnwritten()
{
    _populator.stop();
    const WholePages unwritten =
        wholePagesWithin(_output.data(), _output.size() * sizeof(std::int16_t), _populatedBytes, systemPageBytes());
    if (_output.data() != nullptr && unwritten.bytes() > 0)
        madvise(unwritten.start(), unwritten.bytes(), MADV_DONTNEED);
    _populatedBytes = 0;
}

bool EngineFormatConverter::_append(const std::int16_t* samples, std::uint64_t frames)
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
        _write(samples, static_cast<std::size_t>(sampleCount));
        return true;
    }
    _window.insert(_window.end(), samples, samples + sampleCount);
    // However long the rest of the source, the output holds at least this many frames, and
    // an output frame is final once the source frame after its position has arrived.
    const std::uint64_t surelyProduced = outputFramesFor(_sourceFrames, _sourceRate);
    const auto isFinal = [this](std::uint64_t frame) {
        return static_cast<std::uint64_t>(static_cast<double>(frame) * _step) + 1 < _sourceFrames;
    };
    // Found from an estimate instead of frame by frame: the positions rise with the frames, so
    // the final frames come first and the two walks stop where a walk from the start would.
    const auto estimate = static_cast<std::uint64_t>(static_cast<double>(_sourceFrames - 1) / _step);
    std::uint64_t end = std::clamp(estimate, _outputFrames, std::max(_outputFrames, surelyProduced));
    while (end > _outputFrames && !isFinal(end - 1))
        --end;
    while (end < surelyProduced && isFinal(end))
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
        _releaseUnwritten();
        return false;
    }
    if (!_isPassThrough && !_produce(outputFramesFor(_sourceFrames, _sourceRate), _sourceFrames - 1)) {
        _output.clear();
        _releaseUnwritten();
        return false;
    }
    _releaseUnwritten();
    _window = {};
    return !_output.empty();
}

bool EngineFormatConverter::_produce(std::uint64_t endFrame, std::uint64_t lastSourceFrame)
{
    if (endFrame <= _outputFrames)
        return true;
    if (endFrame > static_cast<std::uint64_t>(maximumClipFrames))
        return false;
    // Written a piece at a time through a small buffer that stays in the cache, so that the
    // clip's memory is written once instead of zeroed first and then written.
    const std::uint64_t pieceFrames = kPieceSamples / _outputChannels;
    try {
        for (std::uint64_t index = _outputFrames; index < endFrame;) {
            const std::uint64_t end = std::min(endFrame, index + pieceFrames);
            _interpolate(index, end, lastSourceFrame, _piece.data());
            _write(_piece.data(), static_cast<std::size_t>((end - index) * _outputChannels));
            index = end;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    _outputFrames = endFrame;
    return true;
}

void EngineFormatConverter::_interpolate(std::uint64_t index, std::uint64_t endFrame, std::uint64_t lastSourceFrame,
                                         std::int16_t* out) const
{
    const std::int16_t* window = _window.data();
    // Source positions below 2^31 fit the vector unit's 32-bit conversions.
    if (_outputChannels == 2 && _sourceChannels <= 2 && lastSourceFrame < kLargestVectorFrame) {
        // Four frames whose next source frame exists take the vector path; the same operations
        // in the same order as the loop below, so the samples are the same.
        for (; index + 4 <= endFrame; index += 4, out += 8) {
            // Whole numbers far below 2^53, so the sums are exact and the products are the
            // loop's own.
            const Doubles4 indices = Doubles4{0.0, 1.0, 2.0, 3.0} + static_cast<double>(index);
            const Doubles4 sourcePositions = indices * _step;
            const Integers4 bases = __builtin_convertvector(sourcePositions, Integers4);
            if (static_cast<std::uint64_t>(bases[3]) >= lastSourceFrame)
                break;
            const Integers4 offsets = bases - static_cast<std::int32_t>(_windowStart);
            FramePairs pairs;
            if (_sourceChannels == 2)
                pairs = stereoPairs(window, offsets);
            else
                pairs = monoPairs(window, offsets);
            const Floats4 fraction =
                __builtin_convertvector(sourcePositions - __builtin_convertvector(bases, Doubles4), Floats4);
            const Integers4 left = interpolatedLevels(pairs.fromLeft, pairs.toLeft, fraction);
            const Integers4 right = interpolatedLevels(pairs.fromRight, pairs.toRight, fraction);
            const Integers8 frames = __builtin_shufflevector(left, right, 0, 4, 1, 5, 2, 6, 3, 7);
            const Samples8 samples = __builtin_convertvector(frames, Samples8);
            std::memcpy(out, &samples, sizeof samples);
        }
    }
    const std::uint32_t channels = _sourceChannels;
    const std::uint32_t outputChannels = _outputChannels;
    for (; index < endFrame; ++index) {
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
