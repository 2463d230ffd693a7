#pragma once

#include "audio/decoding/decoded_audio.h"
#include "audio/decoding/decoded_sample_sink.h"
#include "audio/decoding/ffmpeg_handles.h"

#include <cstdint>
#include <vector>

namespace vlm {

// Turns decoded frames into interleaved 16-bit samples in the format fixed by the first
// frame and hands them to a sink. Frames in that format only change sample format; a later
// frame in another rate or layout is converted to it, since the samples must stay one
// continuous stream. Every call returns false when the stream cannot go on: a frame without
// a format, a failed conversion, a sink that refuses, or more than maximumClipSeconds or
// maximumDecodedSamples of sound.
class SampleGatherer {
public:
    // estimatedSeconds (0 when unknown) is passed on to the sink.
    SampleGatherer(DecodedSampleSink& sink, double estimatedSeconds);

    bool append(const AVFrame& frame);
    // Takes out what a rate conversion still holds back.
    bool finish();

    std::uint64_t framesGathered() const { return _framesGathered; }

private:
    bool _fixFormat(const AVFrame& frame);
    bool _matchesInput(const AVFrame& frame) const;
    bool _configure(const AVFrame& frame);
    bool _convert(const std::uint8_t** input, int inputFrames);

    DecodedSampleSink& _sink;
    double _estimatedSeconds = 0.0;
    std::uint32_t _sampleRate = 0;
    std::uint32_t _channels = 0;
    std::uint64_t _framesGathered = 0;
    // One frame's conversion at a time; it keeps its size, so it is allocated only a few times.
    std::vector<std::int16_t> _converted;
    ResamplerHandle _resampler;
    LayoutHandle _outputLayout;
    LayoutHandle _inputLayout;
    int _inputFormat = AV_SAMPLE_FMT_NONE;
    int _inputRate = 0;
};

}  // namespace vlm
