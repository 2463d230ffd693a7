#pragma once

#include "audio/decoding/decoded_audio.h"
#include "audio/decoding/ffmpeg_handles.h"

#include <cstdint>

namespace vlm {

// Turns decoded frames into interleaved 16-bit samples in the format fixed by the first
// frame. Frames in that format only change sample format; a later frame in another rate or
// layout is converted to it, since the samples must stay one continuous stream. Every call
// returns false when the stream cannot go on: a frame without a format, a failed
// conversion, or more than maximumClipSeconds or maximumDecodedSamples of sound.
class SampleGatherer {
public:
    // estimatedSeconds (0 when unknown) sizes the buffer once, up front.
    SampleGatherer(DecodedAudio& decoded, double estimatedSeconds);

    bool append(const AVFrame& frame);
    // Takes out what a rate conversion still holds back.
    bool finish();

private:
    bool fixFormat(const AVFrame& frame);
    bool matchesInput(const AVFrame& frame) const;
    bool configure(const AVFrame& frame);
    bool convert(const std::uint8_t** input, int inputFrames);

    DecodedAudio& _decoded;
    double _estimatedSeconds = 0.0;
    ResamplerHandle _resampler;
    LayoutHandle _outputLayout;
    LayoutHandle _inputLayout;
    int _inputFormat = AV_SAMPLE_FMT_NONE;
    int _inputRate = 0;
};

}  // namespace vlm
