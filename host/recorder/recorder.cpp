#include "recorder.h"

#include "audio/engine/audio_engine.h"
#include "channels/argument_readers.h"
#include "channels/channel_names.h"
#include "channels/drain_request.h"
#include "recording_deletion.h"
#include "recording_file_name.h"
#include "recording_listing.h"
#include "recordings_folder.h"

#include <QByteArray>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace vlm {

namespace {

constexpr std::uint32_t kSampleRate = 48000;
constexpr std::uint16_t kChannels = 2;
constexpr std::size_t kChunkSamples = 8192;
constexpr std::uint64_t kLevelFrames = 4800;
// Five seconds: a process killed mid-recording leaves a file whose header covers all but
// its last few seconds.
constexpr std::uint64_t kHeaderRefreshFrames = 240000;
// The writer sleeps until the render thread has pushed a block; this only bounds the wait
// when no block comes (no render device).
constexpr auto kLongestWait = std::chrono::milliseconds(100);

RecorderEventRecord stateRecord(bool isRecording)
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::state;
    record.isRecording = isRecording;
    return record;
}

RecorderEventRecord elapsedRecord(std::int32_t seconds)
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::elapsed;
    record.seconds = seconds;
    return record;
}

RecorderEventRecord levelRecord(double left, double right)
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::level;
    record.left = left;
    record.right = right;
    return record;
}

RecorderEventRecord filesChangedRecord()
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::filesChanged;
    return record;
}

}  // namespace

Recorder::Recorder(engine::BinaryMessenger& messenger, QObject* drainTarget, AudioEngine& engine)
    : _engine(engine),
      _channels(messenger, channels::kRecordingMethods, channels::kRecordingEvents,
                [this](const engine::MethodCall& call, engine::MethodResult& result) { handleMethodCall(call, result); }),
      _events(drainTarget, DrainRequest::Recorder)
{
}

Recorder::~Recorder()
{
    stop();
}

bool Recorder::start()
{
    if (_recording.load()) {
        return true;
    }
    const QString folder = recordingsFolder();
    if (folder.isEmpty()) {
        return false;
    }
    if (openNewRecording(_wavWriter, folder, QDateTime::currentDateTime(), kSampleRate, kChannels).isEmpty()) {
        return false;
    }
    // No tap and no writer use the previous ring any more.
    _ring = std::make_unique<PcmRing>();
    _framesWritten.store(0);
    _recording.store(true);
    ++_recordingNumber;

    PcmRing* ring = _ring.get();
    _tapId = _engine.addPcmTap([ring](const std::int16_t* samples, std::uint32_t frames, std::uint32_t,
                                      std::uint32_t channels) {
        ring->push(samples, std::size_t{frames} * channels);
    });
    _holdsMicrophone = _engine.micEnable(true);
    _writer = std::thread(&Recorder::writerLoop, this, _recordingNumber);

    queueEvent(stateRecord(true));
    queueEvent(elapsedRecord(0));
    return true;
}

void Recorder::stop()
{
    if (!_recording.exchange(false)) {
        return;
    }
    _ring->wakeConsumer();
    if (_writer.joinable()) {
        _writer.join();
    }
    if (_tapId != 0) {
        _engine.removePcmTap(_tapId);
        _tapId = 0;
    }
    if (_holdsMicrophone) {
        _engine.micEnable(false);
        _holdsMicrophone = false;
    }
    queueEvent(stateRecord(false));
    queueEvent(levelRecord(0.0, 0.0));
    queueEvent(filesChangedRecord());
}

void Recorder::writerLoop(std::uint64_t recordingNumber)
{
    PcmRing& ring = *_ring;
    std::vector<std::int16_t> buffer(kChunkSamples, 0);
    std::int64_t lastSecond = -1;
    std::uint64_t lastLevelMark = 0;
    std::uint64_t lastRefreshMark = 0;
    float leftPeak = 0.0f;
    float rightPeak = 0.0f;
    bool hasFailed = false;

    while (_recording.load()) {
        const std::size_t count = ring.pop(buffer.data(), buffer.size());
        if (count > 0) {
            if (!_wavWriter.write(buffer.data(), count)) {
                hasFailed = true;
                break;
            }
            for (std::size_t index = 0; index + 1 < count; index += 2) {
                leftPeak = std::max(leftPeak, static_cast<float>(std::abs(int{buffer[index]})) / 32768.0f);
                rightPeak = std::max(rightPeak, static_cast<float>(std::abs(int{buffer[index + 1]})) / 32768.0f);
            }
            _framesWritten.fetch_add(count / 2);
        } else {
            ring.waitForData(kLongestWait);
        }

        const std::uint64_t frames = _framesWritten.load();
        const auto seconds = static_cast<std::int64_t>(frames / kSampleRate);
        if (seconds != lastSecond) {
            queueEvent(elapsedRecord(static_cast<std::int32_t>(seconds)));
            lastSecond = seconds;
        }
        if (frames - lastLevelMark >= kLevelFrames) {
            queueEvent(levelRecord(leftPeak, rightPeak));
            lastLevelMark = frames;
            leftPeak = 0.0f;
            rightPeak = 0.0f;
        }
        if (frames - lastRefreshMark >= kHeaderRefreshFrames) {
            if (!_wavWriter.refreshHeader()) {
                hasFailed = true;
                break;
            }
            lastRefreshMark = frames;
        }
    }

    // What is left in the ring goes to the file, no longer counted or reported.
    while (!hasFailed) {
        const std::size_t count = ring.pop(buffer.data(), buffer.size());
        if (count == 0) {
            break;
        }
        hasFailed = !_wavWriter.write(buffer.data(), count);
    }
    // A failed writer has already cut its file to whole frames with a matching header.
    hasFailed = !_wavWriter.finalize() || hasFailed;
    if (hasFailed) {
        reportWriteFailure(recordingNumber);
    }
}

void Recorder::reportWriteFailure(std::uint64_t recordingNumber)
{
    // Published before the event, so the drain that delivers the event sees it.
    _failedRecordingNumber.store(recordingNumber);
    RecorderEventRecord record;
    record.kind = RecorderEventKind::error;
    const QString reason = _wavWriter.errorText();
    record.message = "Recording write failed: " +
                     (reason.isEmpty() ? std::string("input/output error") : reason.toStdString());
    queueEvent(std::move(record));
}

void Recorder::queueEvent(RecorderEventRecord record)
{
    _events.queue(std::move(record));
}

void Recorder::drainEvents()
{
    const std::vector<RecorderEventRecord> records = _events.take();
    bool hasWriteFailure = false;
    for (const RecorderEventRecord& record : records) {
        hasWriteFailure = hasWriteFailure || record.kind == RecorderEventKind::error;
        if (!_channels.hasListener()) {
            continue;
        }
        if (const auto map = recorderEventMap(record)) {
            _channels.sendEvent(*map);
        }
    }
    // The failed recording ends as with "stop"; its events follow the error in the next drain.
    if (hasWriteFailure && _failedRecordingNumber.load() == _recordingNumber) {
        stop();
    }
}

void Recorder::handleMethodCall(const engine::MethodCall& call, engine::MethodResult& result)
{
    const EncodableMap& args = argumentMap(call.arguments);
    if (call.method == "start") {
        result.success(EncodableValue(start()));
    } else if (call.method == "stop") {
        stop();
        result.success();
    } else if (call.method == "delete") {
        const QString path = QString::fromUtf8(QByteArray::fromStdString(argString(args, "filePath")));
        if (!path.isEmpty()) {
            deleteRecording(path);
        }
        queueEvent(filesChangedRecord());
        result.success();
    } else if (call.method == "listFiles") {
        result.success(recordingListValue(listRecordings()));
    } else {
        result.notImplemented();
    }
}

}  // namespace vlm
