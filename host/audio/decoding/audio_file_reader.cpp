#include "audio/decoding/audio_file_reader.h"

#include "audio/decoding/ffmpeg_handles.h"
#include "audio/decoding/huge_page_advice.h"
#include "audio/decoding/sample_gatherer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <new>

namespace vlm {
namespace {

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

// The stream's length as the container states it, or 0 when it does not or the value is
// unusable; it only sizes the buffer.
double estimatedSeconds(const AVFormatContext& format, const AVStream& stream)
{
    double seconds = 0.0;
    if (stream.duration > 0 && stream.time_base.num > 0 && stream.time_base.den > 0)
        seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    else if (format.duration > 0)
        seconds = static_cast<double>(format.duration) / AV_TIME_BASE;
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

const AVStream* firstAudioStream(const AVFormatContext& format)
{
    for (unsigned index = 0; index < format.nb_streams; ++index) {
        if (format.streams[index]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return format.streams[index];
    }
    return nullptr;
}

// True when the container's header states the stream's codec, rate, channels and length.
// Reading the stream info then only opens a second decoder and decodes the first packets
// twice, which costs time and, at the load's peak, that decoder's state and the library code
// only it runs. Streams known only from their packets (raw MPEG audio, whose layer the
// parser corrects; ADTS; transport streams) still read it.
bool headerStatesStream(const AVFormatContext& format, const AVStream* audio)
{
    if (!audio || (format.ctx_flags & AVFMTCTX_NOHEADER) != 0)
        return false;
    const AVCodecParameters& parameters = *audio->codecpar;
    return parameters.codec_id != AV_CODEC_ID_NONE && parameters.codec_id != AV_CODEC_ID_PROBE
        && parameters.sample_rate > 0 && parameters.ch_layout.nb_channels > 0
        && estimatedSeconds(format, *audio) > 0.0;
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

// Gathers the whole decode at the stream's own rate.
class DecodedAudioCollector : public DecodedSampleSink {
public:
    explicit DecodedAudioCollector(DecodedAudio& decoded) : _decoded(decoded) {}

    bool begin(std::uint32_t sampleRate, std::uint32_t channels, double estimatedSeconds) override
    {
        _decoded.sampleRate = sampleRate;
        _decoded.channels = channels;
        const std::int64_t perSecond = std::int64_t{sampleRate} * channels;
        // Room for the whole stream up front keeps the peak memory near one copy of it.
        const double estimate = (estimatedSeconds * 1.02 + 1.0) * static_cast<double>(perSecond);
        const double bounded = std::min(estimate, static_cast<double>(maximumDecodedSamples));
        _decoded.samples.reserve(static_cast<std::size_t>(std::max(bounded, static_cast<double>(perSecond))));
        adviseHugePages(_decoded.samples.data(), _decoded.samples.capacity() * sizeof(std::int16_t));
        return true;
    }

    bool take(const std::int16_t* samples, std::uint64_t frames) override
    {
        _decoded.samples.insert(_decoded.samples.end(), samples, samples + frames * _decoded.channels);
        return true;
    }

private:
    DecodedAudio& _decoded;
};

bool decodeFirstAudioStream(const std::string& path, DecodedSampleSink& sink, const std::atomic<bool>* cancelled)
{
    FormatHandle format = openLocalFile(path);
    if (!format)
        return false;
    const AVStream* audio = firstAudioStream(*format);
    if (!headerStatesStream(*format, audio)) {
        if (avformat_find_stream_info(format.get(), nullptr) < 0)
            return false;
        audio = firstAudioStream(*format);
    }
    if (!audio)
        return false;
    for (unsigned index = 0; index < format->nb_streams; ++index) {
        if (format->streams[index] != audio)
            format->streams[index]->discard = AVDISCARD_ALL;
    }

    const AVCodec* decoder = avcodec_find_decoder(audio->codecpar->codec_id);
    if (!decoder)
        return false;
    CodecHandle codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), audio->codecpar) < 0)
        return false;
    codec->pkt_timebase = audio->time_base;
    // As many threads as the process may run on, where the codec can use them (FLAC decodes
    // whole frames in parallel); the others ignore the setting.
    codec->thread_count = 0;
    codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return false;

    PacketHandle packet(av_packet_alloc());
    FrameHandle frame(av_frame_alloc());
    if (!packet || !frame)
        return false;

    // A stated length past the cap would be decoded up to the cap (gigabytes of sound) and
    // then refused; the container's length is bounded by the file's size, so refuse it now.
    const double statedSeconds = estimatedSeconds(*format, *audio);
    if (statedSeconds > static_cast<double>(maximumClipSeconds))
        return false;
    SampleGatherer gatherer(sink, statedSeconds);
    while (true) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return false;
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
    return receiveFrames(*codec, *frame, gatherer) && gatherer.finish() && gatherer.framesGathered() > 0;
}

}  // namespace

bool isLocalAudioFilePath(const std::string& path)
{
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(path), error) && !error;
}

bool decodeAudioFile(const std::string& path, DecodedSampleSink& sink, const std::atomic<bool>* cancelled)
{
    if (!isLocalAudioFilePath(path))
        return false;
    try {
        return decodeFirstAudioStream(path, sink, cancelled);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool readAudioFile(const std::string& path, DecodedAudio& decoded)
{
    decoded = DecodedAudio{};
    DecodedAudioCollector collector(decoded);
    const bool succeeded = decodeAudioFile(path, collector, nullptr);
    if (!succeeded)
        decoded = DecodedAudio{};
    return succeeded;
}

}  // namespace vlm
