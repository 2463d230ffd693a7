/*
 * A worker thread opens the address with libav, decodes only the best video stream, scales each
 * frame to cover the channel's box and hands it to the channel's deliver callback at the pace of
 * the stream's timestamps. runNetworkVideo repeats Playback attempts and announces each one. A
 * stop ends the loop. An attempt that never showed a picture reports failed and ends it. After one
 * that did, the loop pauses kRestartPause and opens the address again. The Interrupt deadline
 * bounds libav's blocking calls, and WorkerThreads owns every thread, joining finished ones as new
 * ones start.
 */
#include "services/video/network_video_worker.h"

#include "services/video/bounded_picture_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vlm::app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRestartPause = std::chrono::seconds(1);

// Counts workers whose run has not returned yet; it is raised before the thread exists and lowered
// as the thread body ends.
std::atomic<int> runningWorkers{0};

// The deadline is kept as raw steady_clock ticks so it fits in an atomic that the libav callback
// can read.
struct Interrupt {
    NetworkVideoChannel* channel = nullptr;
    std::atomic<Clock::rep> deadline{0};

    void limitFromNow(int milliseconds)
    {
        deadline = (Clock::now() + std::chrono::milliseconds(milliseconds)).time_since_epoch().count();
    }
};

// libav polls this during blocking I/O; a nonzero answer aborts the call, so a stop or a passed
// deadline ends a stalled open or read.
int interruptRequested(void* opaque)
{
    auto* interrupt = static_cast<Interrupt*>(opaque);
    return interrupt->channel->stopped || Clock::now().time_since_epoch().count() > interrupt->deadline;
}

void deliver(NetworkVideoChannel& channel, NetworkVideoEvent event)
{
    std::lock_guard lock(channel.mutex);
    // After stop() has cleared the callback, events are silently dropped here.
    if (channel.deliver)
        channel.deliver(std::move(event));
}

// Sleeps until the time unless the channel stops first; answers whether it stopped.
bool sleepUntil(NetworkVideoChannel& channel, Clock::time_point time)
{
    std::unique_lock lock(channel.mutex);
    // The predicate's value is returned: true when woken by a stop, false when the time passed.
    // stop() sets the flag under this mutex, so the wake cannot be missed between check and wait.
    return channel.wake.wait_until(lock, time, [&]() { return channel.stopped.load(); });
}

// These let unique_ptr free each libav object with its own release function.
struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerCloser {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// One opening of the address, played until it stops, fails or ends for good.
class Playback {
public:
    enum class Outcome { stopped, ended };

    // The played flag belongs to runNetworkVideo and outlives this attempt, so a stream that
    // played once is never reported failed later.
    Playback(NetworkVideoChannel& channel, bool& played) : _channel(channel), _played(played)
    {
        _interrupt.channel = &channel;
    }

    Outcome run(const QString& url, const QString& whitelist, int startLimitMs)
    {
        _startLimitMs = startLimitMs;
        // Until a picture has been shown the limit is not refreshed, so one budget covers opening,
        // probing and the first decode: with 12000 ms and an open that takes 4 s, 8 s remain for a
        // picture.
        _interrupt.limitFromNow(startLimitMs);
        if (!_open(url, whitelist))
            return _channel.stopped ? Outcome::stopped : Outcome::ended;
        std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
        while (!_channel.stopped) {
            if (_played)
                _interrupt.limitFromNow(_startLimitMs);
            const int read = av_read_frame(_format.get(), packet.get());
            // At the end of the file the decoder is flushed for its last pictures, then the stream
            // rewinds and loops only if it has played; otherwise the attempt ends.
            if (read == AVERROR_EOF) {
                if (!_drain(nullptr) || !_played || !_rewind())
                    break;
                continue;
            }
            // Any other read error, including an abort by the interrupt callback, ends the
            // attempt.
            if (read < 0)
                break;
            const bool ours = packet->stream_index == _streamIndex;
            const bool keepGoing = !ours || _drain(packet.get());
            // The packet is unreferenced each time, because av_read_frame fills it anew and would
            // otherwise leak the previous payload.
            av_packet_unref(packet.get());
            if (!keepGoing)
                break;
        }
        return _channel.stopped ? Outcome::stopped : Outcome::ended;
    }

private:
    bool _open(const QString& url, const QString& whitelist)
    {
        AVFormatContext* format = avformat_alloc_context();
        if (!format)
            return false;
        // The callback is installed before opening so that the open and stream probing already
        // honour the deadline and a stop.
        format->interrupt_callback = {interruptRequested, &_interrupt};
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", whitelist.toUtf8().constData(), 0);
        const int opened = avformat_open_input(&format, url.toUtf8().constData(), nullptr, &options);
        av_dict_free(&options);
        // On failure avformat_open_input frees the context itself, so it is handed to _format only
        // after success.
        if (opened < 0)
            return false;
        _format.reset(format);
        if (avformat_find_stream_info(format, nullptr) < 0)
            return false;
        const AVCodec* codec = nullptr;
        _streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (_streamIndex < 0 || !codec)
            return false;
        // Muted: sound and every other stream are skipped at the demuxer.
        for (unsigned index = 0; index < format->nb_streams; ++index) {
            if (int(index) != _streamIndex)
                format->streams[index]->discard = AVDISCARD_ALL;
        }
        AVStream* stream = format->streams[_streamIndex];
        _timeBase = stream->time_base;
        // A size claimed by the stream's header is refused before the decoder allocates for it.
        const QSize claimed(stream->codecpar->width, stream->codecpar->height);
        // An empty claimed size means the header gave none; such a stream still has every decoded
        // frame checked in _show.
        if (!claimed.isEmpty() && !BoundedPictureDecode::isAllowedSize(claimed))
            return false;
        _decoder.reset(avcodec_alloc_context3(codec));
        if (!_decoder || avcodec_parameters_to_context(_decoder.get(), stream->codecpar) < 0)
            return false;
        _decoder->thread_count = 2;
        // The stream may change its size midway; the decoder then refuses the larger pictures.
        _decoder->max_pixels = BoundedPictureDecode::kMaxPixels;
        return avcodec_open2(_decoder.get(), codec, nullptr) >= 0;
    }

    // Feeds one packet (or the end) and shows every picture it yields; false when stopped or broken.
    // A packet the decoder cannot take yet goes in again once its pictures are out; a damaged one
    // is skipped.
    bool _drain(const AVPacket* packet)
    {
        // With a null packet (flushing) send errors are ignored and the decoder is just drained.
        // EAGAIN means the decoder is full, so its frames are taken first and the packet is sent
        // again.
        int sent = avcodec_send_packet(_decoder.get(), packet);
        if (sent < 0 && sent != AVERROR(EAGAIN) && packet)
            return !_channel.stopped;
        if (!_frame)
            _frame.reset(av_frame_alloc());
        while (true) {
            const int received = avcodec_receive_frame(_decoder.get(), _frame.get());
            // Output ran dry while the packet is still pending: it can now be accepted.
            if (received == AVERROR(EAGAIN) && sent == AVERROR(EAGAIN)) {
                sent = avcodec_send_packet(_decoder.get(), packet);
                continue;
            }
            // EAGAIN (wants more input) or EOF (fully flushed) finishes this packet normally.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return !_channel.stopped;
            if (received < 0)
                return false;
            const bool shown = _show(*_frame);
            av_frame_unref(_frame.get());
            if (!shown)
                return false;
        }
    }

    bool _rewind()
    {
        AVStream* stream = _format->streams[_streamIndex];
        // An unknown start time seeks to 0; the backward flag lands on a keyframe at or before the
        // start.
        const std::int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        if (av_seek_frame(_format.get(), _streamIndex, start, AVSEEK_FLAG_BACKWARD) < 0)
            return false;
        // The flush leaves the draining state entered at the end of the file and drops pictures
        // from before the seek. Resetting the pace lets the first looped picture set the timing
        // again.
        avcodec_flush_buffers(_decoder.get());
        _paceBase.reset();
        return true;
    }

    bool _show(const AVFrame& frame)
    {
        // A frame with no size is skipped without ending the attempt.
        if (frame.width <= 0 || frame.height <= 0)
            return true;
        // A frame larger than the allowed size ends the attempt.
        if (!BoundedPictureDecode::isAllowedSize(QSize(frame.width, frame.height)))
            return false;
        QSize box;
        {
            // The source's thread writes decodeBox, so it is read under the channel's mutex.
            std::lock_guard lock(_channel.mutex);
            box = _channel.decodeBox;
        }
        const QSize size = coverSize(QSize(frame.width, frame.height), box);
        // sws_getCachedContext reuses the context while sizes and formats stay the same and
        // otherwise frees it and makes a new one, so ownership is passed in through release().
        _scaler.reset(sws_getCachedContext(_scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                           size.width(), size.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                           nullptr, nullptr));
        if (!_scaler)
            return false;
        QImage picture(size, QImage::Format_RGB32);
        if (picture.isNull())
            return false;
        // RGB32 has one plane, so the scaler writes straight into the image's buffer with its row
        // stride.
        uint8_t* planes[4] = {picture.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
        sws_scale(_scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
        // A stop during the wait drops the picture instead of delivering it.
        if (_waitForPresentation(frame))
            return false;
        deliver(_channel, {NetworkVideoEvent::Kind::picture, std::move(picture)});
        _played = true;
        return true;
    }

    // Holds the picture until its time in the stream; answers whether the channel stopped.
    bool _waitForPresentation(const AVFrame& frame)
    {
        const std::int64_t stamp = frame.best_effort_timestamp;
        // A frame without a timestamp is placed 40 ms after the previous one.
        const auto position = stamp == AV_NOPTS_VALUE
                                  ? _lastPosition + std::chrono::milliseconds(40)
                                  : std::chrono::milliseconds(av_rescale_q(stamp, _timeBase, AVRational{1, 1000}));
        _lastPosition = position;
        const Clock::time_point now = Clock::now();
        // The first picture, one after a loop, or a stream that jumped or fell behind sets the pace anew.
        if (!_paceBase || *_paceBase + position > now + std::chrono::seconds(1) ||
            *_paceBase + position < now - std::chrono::seconds(1))
            _paceBase = now - position;
        return sleepUntil(_channel, *_paceBase + position);
    }

    NetworkVideoChannel& _channel;
    bool& _played;
    int _startLimitMs = 0;
    Interrupt _interrupt;
    std::unique_ptr<AVFormatContext, FormatCloser> _format;
    std::unique_ptr<AVCodecContext, CodecCloser> _decoder;
    std::unique_ptr<AVFrame, FrameCloser> _frame;
    std::unique_ptr<SwsContext, ScalerCloser> _scaler;
    int _streamIndex = -1;
    AVRational _timeBase{1, 1000};
    std::optional<Clock::time_point> _paceBase;
    std::chrono::milliseconds _lastPosition{0};
};

}  // namespace

void NetworkVideoChannel::stop()
{
    {
        std::lock_guard lock(mutex);
        stopped = true;
        // The callback is cleared under the mutex, and the notify follows once the lock is
        // released, so woken waits can take it immediately.
        deliver = {};
    }
    wake.notify_all();
}

namespace {

void runNetworkVideo(std::shared_ptr<NetworkVideoChannel> channel, QString url, QString protocolWhitelist,
                     int startLimitMs)
{
    // Shared by every attempt of this worker, so failed is only ever sent after the first attempt.
    bool played = false;
    while (!channel->stopped) {
        deliver(*channel, {NetworkVideoEvent::Kind::attemptStarted, {}});
        const Playback::Outcome outcome = Playback(*channel, played).run(url, protocolWhitelist, startLimitMs);
        if (outcome == Playback::Outcome::stopped)
            break;
        if (!played) {
            deliver(*channel, {NetworkVideoEvent::Kind::failed, {}});
            break;
        }
        // The pause between attempts wakes early on a stop.
        if (sleepUntil(*channel, Clock::now() + kRestartPause))
            break;
    }
}

// Every worker thread has this owner. Closing a source does not wait for its worker (a name
// lookup cannot be interrupted); the worker is joined here once it has ended.
class WorkerThreads {
public:
    static WorkerThreads& instance()
    {
        // A function-local static, destroyed at process exit, when its destructor stops every
        // remaining worker before joining any, so they wind down together.
        static WorkerThreads threads;
        return threads;
    }

    ~WorkerThreads()
    {
        std::lock_guard lock(_mutex);
        for (Entry& entry : _entries)
            entry.channel->stop();
        for (Entry& entry : _entries)
            entry.thread.join();
    }

    void start(std::shared_ptr<NetworkVideoChannel> channel, std::function<void()> run)
    {
        std::lock_guard lock(_mutex);
        // Finished entries are reaped here. isDone is set as the thread body's last step, so their
        // join does not wait on work.
        std::erase_if(_entries, [](Entry& entry) {
            if (!*entry.isDone)
                return false;
            entry.thread.join();
            return true;
        });
        auto isDone = std::make_shared<std::atomic<bool>>(false);
        // Raised before the thread starts so runningNetworkVideoWorkers never misses one that is
        // starting.
        ++runningWorkers;
        std::thread thread([run = std::move(run), isDone]() {
            run();
            --runningWorkers;
            *isDone = true;
        });
        // The entry keeps the channel alive so the destructor can still stop it.
        _entries.push_back({std::move(channel), std::move(thread), std::move(isDone)});
    }

private:
    struct Entry {
        std::shared_ptr<NetworkVideoChannel> channel;
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> isDone;
    };
    std::mutex _mutex;
    std::vector<Entry> _entries;
};

}  // namespace

void startNetworkVideo(std::shared_ptr<NetworkVideoChannel> channel, QString url, QString protocolWhitelist,
                       int startLimitMs)
{
    // The lambda holds its own copy of the channel pointer, so the channel lives as long as the
    // worker even after the source lets it go.
    WorkerThreads::instance().start(channel, [channel, url = std::move(url), whitelist = std::move(protocolWhitelist),
                                              startLimitMs]() { runNetworkVideo(channel, url, whitelist, startLimitMs); });
}

int runningNetworkVideoWorkers()
{
    return runningWorkers;
}

}  // namespace vlm::app
