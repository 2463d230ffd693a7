#include "audio/decoding/audio_file_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>

namespace vlm {
namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ResamplerFreer {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
// Owns the names inside a channel layout.
struct OwnedLayout {
    OwnedLayout() = default;
    OwnedLayout(const OwnedLayout&) = delete;
    OwnedLayout& operator=(const OwnedLayout&) = delete;
    ~OwnedLayout() { av_channel_layout_uninit(&value); }

    AVChannelLayout value{};
};

using FormatHandle = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecHandle = std::unique_ptr<AVCodecContext, CodecFreer>;
using PacketHandle = std::unique_ptr<AVPacket, PacketFreer>;
using FrameHandle = std::unique_ptr<AVFrame, FrameFreer>;
using ResamplerHandle = std::unique_ptr<SwrContext, ResamplerFreer>;
using LayoutHandle = std::unique_ptr<OwnedLayout>;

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

// Turns decoded frames into interleaved 16-bit samples in the format fixed by the first
// frame. Frames in that format only change sample format; a later frame in another rate or
// layout is converted to it, since the samples must stay one continuous stream.
class SampleGatherer {
public:
    SampleGatherer(DecodedAudio& decoded, double estimatedSeconds)
        : _decoded(decoded)
        , _estimatedSeconds(estimatedSeconds)
    {
    }

    bool append(const AVFrame& frame)
    {
        if (!_resampler && !fixFormat(frame))
            return false;
        if (!matchesInput(frame) && !configure(frame))
            return false;
        return convert(const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    }

    // Takes out what a rate conversion still holds back.
    bool finish()
    {
        if (!_resampler || swr_get_delay(_resampler.get(), _decoded.sampleRate) == 0)
            return true;
        return convert(nullptr, 0);
    }

private:
    bool fixFormat(const AVFrame& frame)
    {
        if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0)
            return false;
        _outputLayout = copyLayout(frame.ch_layout, true);
        if (!_outputLayout)
            return false;
        _decoded.sampleRate = static_cast<std::uint32_t>(frame.sample_rate);
        _decoded.channels = static_cast<std::uint32_t>(frame.ch_layout.nb_channels);
        const std::int64_t perSecond = std::int64_t{frame.sample_rate} * frame.ch_layout.nb_channels;
        // Room for the whole stream up front keeps the peak memory near one copy of it.
        const double estimate = (_estimatedSeconds * 1.02 + 1.0) * static_cast<double>(perSecond);
        const double bounded = std::min(estimate, static_cast<double>(maximumDecodedSamples));
        _decoded.samples.reserve(static_cast<std::size_t>(std::max(bounded, static_cast<double>(perSecond))));
        return configure(frame);
    }

    bool matchesInput(const AVFrame& frame) const
    {
        return frame.format == _inputFormat && frame.sample_rate == _inputRate && _inputLayout
            && av_channel_layout_compare(&frame.ch_layout, &_inputLayout->value) == 0;
    }

    bool configure(const AVFrame& frame)
    {
        if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0)
            return false;
        if (_resampler && !finish())
            return false;
        LayoutHandle inputLayout = copyLayout(frame.ch_layout, true);
        if (!inputLayout)
            return false;
        SwrContext* resampler = nullptr;
        if (swr_alloc_set_opts2(&resampler, &_outputLayout->value, AV_SAMPLE_FMT_S16,
                                static_cast<int>(_decoded.sampleRate), &inputLayout->value,
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr)
            < 0)
            return false;
        _resampler.reset(resampler);
        if (swr_init(_resampler.get()) < 0)
            return false;
        _inputLayout = copyLayout(frame.ch_layout, false);
        _inputFormat = frame.format;
        _inputRate = frame.sample_rate;
        return static_cast<bool>(_inputLayout);
    }

    bool convert(const std::uint8_t** input, int inputFrames)
    {
        const int room = swr_get_out_samples(_resampler.get(), inputFrames);
        if (room < 0)
            return false;
        const std::size_t channels = _decoded.channels;
        const std::size_t used = _decoded.samples.size();
        const std::size_t needed = used + static_cast<std::size_t>(room) * channels;
        const std::size_t framesNeeded = needed / channels;
        if (needed > static_cast<std::size_t>(maximumDecodedSamples)
            || framesNeeded > static_cast<std::size_t>(maximumClipSeconds) * _decoded.sampleRate)
            return false;
        _decoded.samples.resize(needed);
        auto* destination = reinterpret_cast<std::uint8_t*>(_decoded.samples.data() + used);
        const int converted = swr_convert(_resampler.get(), &destination, room, input, inputFrames);
        if (converted < 0)
            return false;
        _decoded.samples.resize(used + static_cast<std::size_t>(converted) * channels);
        return true;
    }

    DecodedAudio& _decoded;
    double _estimatedSeconds = 0.0;
    ResamplerHandle _resampler;
    LayoutHandle _outputLayout;
    LayoutHandle _inputLayout;
    int _inputFormat = AV_SAMPLE_FMT_NONE;
    int _inputRate = 0;
};

FormatHandle openLocalFile(const std::string& path)
{
    AVDictionary* options = nullptr;
    // The demuxer and anything it opens on its own (playlists, references) may read local
    // files only; the explicit "file:" keeps a name with a colon from being taken as a URL.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return nullptr;
    return FormatHandle(context);
}

double estimatedSeconds(const AVFormatContext& format, const AVStream& stream)
{
    if (stream.duration > 0)
        return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    if (format.duration > 0)
        return static_cast<double>(format.duration) / AV_TIME_BASE;
    return 0.0;
}

// Hands every frame the decoder has ready to the gatherer. A damaged packet is skipped, as
// the ffmpeg program does; running out of memory or a failed conversion ends the read.
bool receiveFrames(AVCodecContext& codec, AVFrame& frame, SampleGatherer& gatherer)
{
    while (true) {
        const int received = avcodec_receive_frame(&codec, &frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received == AVERROR(ENOMEM))
            return false;
        if (received < 0)
            return true;
        const bool appended = gatherer.append(frame);
        av_frame_unref(&frame);
        if (!appended)
            return false;
    }
}

bool decodeFirstAudioStream(const std::string& path, DecodedAudio& decoded)
{
    FormatHandle format = openLocalFile(path);
    if (!format || avformat_find_stream_info(format.get(), nullptr) < 0)
        return false;

    const AVStream* audio = nullptr;
    for (unsigned index = 0; index < format->nb_streams; ++index) {
        AVStream* stream = format->streams[index];
        if (!audio && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            audio = stream;
        else
            stream->discard = AVDISCARD_ALL;
    }
    if (!audio)
        return false;

    const AVCodec* decoder = avcodec_find_decoder(audio->codecpar->codec_id);
    if (!decoder)
        return false;
    CodecHandle codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), audio->codecpar) < 0)
        return false;
    codec->pkt_timebase = audio->time_base;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return false;

    PacketHandle packet(av_packet_alloc());
    FrameHandle frame(av_frame_alloc());
    if (!packet || !frame)
        return false;

    SampleGatherer gatherer(decoded, estimatedSeconds(*format, *audio));
    while (true) {
        const int read = av_read_frame(format.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            return false;
        if (packet->stream_index == audio->index) {
            const int sent = avcodec_send_packet(codec.get(), packet.get());
            if (sent == AVERROR(ENOMEM))
                return false;
            // A packet the decoder refuses (damaged data) is dropped; the frames it already
            // holds are still collected below.
        }
        av_packet_unref(packet.get());
        if (!receiveFrames(*codec, *frame, gatherer))
            return false;
    }
    // Flush so that the frames the decoder still holds at the end are not lost.
    avcodec_send_packet(codec.get(), nullptr);
    if (!receiveFrames(*codec, *frame, gatherer) || !gatherer.finish())
        return false;
    return !decoded.samples.empty();
}

}  // namespace

bool isLocalAudioFilePath(const std::string& path)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error) && !error;
}

bool readAudioFile(const std::string& path, DecodedAudio& decoded)
{
    decoded = DecodedAudio{};
    bool succeeded = false;
    if (isLocalAudioFilePath(path)) {
        try {
            succeeded = decodeFirstAudioStream(path, decoded);
        } catch (const std::bad_alloc&) {
            succeeded = false;
        }
    }
    if (!succeeded)
        decoded = DecodedAudio{};
    return succeeded;
}

}  // namespace vlm
