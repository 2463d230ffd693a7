/*
 * The first frame fixes the output rate and channel layout and tells the sink once. Then a
 * resampler is built from that frame's input settings to 16-bit output. Each later frame is
 * compared with the last input's format, rate and layout. On any change, the old resampler is
 * drained and replaced, with the output unchanged. _convert sizes one scratch buffer, checks the
 * length limits, converts, and forwards to the sink.
 */
#include "audio/decoding/sample_gatherer.h"

#include <algorithm>
#include <cstddef>

namespace vlm {
namespace {

// With nameUnspecified, a layout without channel names gets the default names for its
// count, so that the converter sees identical input and output layouts and never remixes.
LayoutHandle copyLayout(const AVChannelLayout& source, bool nameUnspecified)
{
    auto layout = std::make_unique<OwnedLayout>();
    if (nameUnspecified && source.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&layout->value, source.nb_channels);
    else if (av_channel_layout_copy(&layout->value, &source) < 0)
        return nullptr;
    return layout;
}

}  // namespace

SampleGatherer::SampleGatherer(DecodedSampleSink& sink, double estimatedSeconds)
    : _sink(sink)
    , _estimatedSeconds(estimatedSeconds)
{
}

bool SampleGatherer::append(const AVFrame& frame)
{
    // _fixFormat also configures for this frame, so the match test passes right after it.
    if (!_resampler && !_fixFormat(frame))
        return false;
    if (!_matchesInput(frame) && !_configure(frame))
        return false;
    return _convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
}

bool SampleGatherer::finish()
{
    // swr_get_delay, counted in output-rate units, is zero when nothing is held back; a null input
    // to _convert drains the rest.
    if (!_resampler || swr_get_delay(_resampler.get(), _sampleRate) == 0)
        return true;
    return _convert(nullptr, 0);
}

bool SampleGatherer::_fixFormat(const AVFrame& frame)
{
    if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0)
        return false;
    _outputLayout = copyLayout(frame.ch_layout, true);
    if (!_outputLayout)
        return false;
    _sampleRate = static_cast<std::uint32_t>(frame.sample_rate);
    _channels = static_cast<std::uint32_t>(frame.ch_layout.nb_channels);
    if (!_sink.begin(_sampleRate, _channels, _estimatedSeconds))
        return false;
    return _configure(frame);
}

bool SampleGatherer::_matchesInput(const AVFrame& frame) const
{
    return frame.format == _inputFormat && frame.sample_rate == _inputRate && _inputLayout
        && av_channel_layout_compare(&frame.ch_layout, &_inputLayout->value) == 0;
}

bool SampleGatherer::_configure(const AVFrame& frame)
{
    if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0)
        return false;
    // Samples buffered under the old input settings are drained before the resampler is replaced,
    // so the stream stays continuous.
    if (_resampler && !finish())
        return false;
    // Unordered layouts get the same default names as the output did, so an unchanged channel
    // count maps one to one.
    LayoutHandle inputLayout = copyLayout(frame.ch_layout, true);
    if (!inputLayout)
        return false;
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, &_outputLayout->value, AV_SAMPLE_FMT_S16,
                            static_cast<int>(_sampleRate), &inputLayout->value,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr)
        < 0)
        return false;
    _resampler.reset(resampler);
    if (swr_init(_resampler.get()) < 0)
        return false;
    // Stored as the frame gave it, since _matchesInput compares later frames' raw layouts.
    _inputLayout = copyLayout(frame.ch_layout, false);
    _inputFormat = frame.format;
    _inputRate = frame.sample_rate;
    return static_cast<bool>(_inputLayout);
}

bool SampleGatherer::_convert(const std::uint8_t** input, int inputFrames)
{
    const int room = swr_get_out_samples(_resampler.get(), inputFrames);
    if (room < 0)
        return false;
    const std::size_t channels = _channels;
    // An upper bound rather than the real output: after 1,000,000 gathered frames, a room of 1024
    // checks 1,001,024 frames before the sink sees any of them.
    const std::uint64_t framesNeeded = _framesGathered + static_cast<std::uint64_t>(room);
    if (framesNeeded * channels > static_cast<std::uint64_t>(maximumDecodedSamples)
        || framesNeeded > static_cast<std::uint64_t>(maximumClipSeconds) * _sampleRate)
        return false;
    if (_converted.size() < static_cast<std::size_t>(room) * channels)
        _converted.resize(static_cast<std::size_t>(room) * channels);
    auto* destination = reinterpret_cast<std::uint8_t*>(_converted.data());
    const int converted = swr_convert(_resampler.get(), &destination, room, input, inputFrames);
    if (converted < 0)
        return false;
    _framesGathered += static_cast<std::uint64_t>(converted);
    // A call that only filled the resampler's buffer produces no frames and is not passed on.
    return converted == 0 || _sink.take(_converted.data(), static_cast<std::uint64_t>(converted));
}

}  // namespace vlm
