#include "recorder.h"

#include "recording_file_name.h"
#include "recordings_folder.h"

#include "audio/sample_rate.h"

#include <QDateTime>
#include <QFile>

#include <sys/stat.h>

#include <chrono>
#include <vector>

namespace vlm {

namespace {

constexpr std::uint32_t kSampleRate = kEngineSampleRate;
constexpr std::uint16_t kChannels = 2;
// Five seconds: a process killed mid-recording leaves a file whose header covers all but
// its last few seconds.
constexpr std::uint64_t kHeaderRefreshFrames = 240000;
// The writer sleeps until half a second of sound waits: the ring holds seconds, and each
// wake-up costs far more than the write. The wait's bound only matters when no sound comes
// (no render device).
constexpr std::size_t kWakeSamples = std::size_t{kSampleRate / 2} * kChannels;
constexpr auto kLongestWait = std::chrono::seconds(1);

RecorderEventRecord stateRecord(bool isRecording, const QString& filePath = {})
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::state;
    record.isRecording = isRecording;
    record.filePath = filePath.toStdString();
    return record;
}

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

RecorderEventRecord filesChangedRecord()
{
    RecorderEventRecord record;
    record.kind = RecorderEventKind::filesChanged;
    return record;
}

}  // namespace

Recorder::Recorder(ProgramAudio& audio, DrainSignal& renderReports, Report report)
    : _report(std::move(report)), _hold(audio), _meter(renderReports)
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
    const QString filePath = openNewRecording(_wavWriter, folder, QDateTime::currentDateTime(), kSampleRate, kChannels);
    if (filePath.isEmpty()) {
        return false;
    }
    _writingFile = identityOf(filePath);
    // No tap and no writer use the previous ring any more.
    _ring = std::make_unique<PcmRing>(kWakeSamples);
    _meter.restart();
    _recording.store(true);
    ++_recordingNumber;

    PcmRing* ring = _ring.get();
    RecordingMeter* meter = &_meter;
    _hold.take(
        [ring, meter](const std::int16_t* samples, std::uint32_t frames, std::uint32_t, std::uint32_t channels) {
            const std::size_t count = std::size_t{frames} * channels;
            ring->push(samples, count);
            meter->measure(samples, count);
        });
    _writer = std::thread(&Recorder::_writerLoop, this, _recordingNumber);

    _report(stateRecord(true, filePath));
    _report(elapsedRecord(0));
    return true;
}

void Recorder::stop()
{
    _stop(true);
}

void Recorder::_stop(bool reportsMeter)
{
    if (!_recording.exchange(false)) {
        return;
    }
    // The tap goes first: the meter has counted every block the tap took, and the writer's last
    // drain after this finds them all in the ring, so the file holds what the events reported.
    _hold.release();
    _ring->wakeConsumer();
    if (_writer.joinable()) {
        _writer.join();
    }
    // The meter's last reports come before the stop's own; taken in any case, so that none
    // is left for the next recording.
    std::vector<RecorderEventRecord> meterReports = _meter.take();
    if (reportsMeter) {
        for (RecorderEventRecord& record : meterReports)
            _report(std::move(record));
    }
    _writingFile.reset();
    _report(stateRecord(false));
    _report(levelRecord(0.0, 0.0));
    _report(filesChangedRecord());
}

void Recorder::_writerLoop(std::uint64_t recordingNumber)
{
    PcmRing& ring = *_ring;
    std::vector<std::int16_t> buffer(kWakeSamples, 0);
    std::uint64_t framesWritten = 0;
    std::uint64_t lastRefreshMark = 0;
    bool hasFailed = false;

    while (_recording.load()) {
        const std::size_t count = ring.pop(buffer.data(), buffer.size());
        if (count > 0) {
            if (!_wavWriter.write(buffer.data(), count)) {
                hasFailed = true;
                break;
            }
            framesWritten += count / kChannels;
        } else {
            ring.waitForData(kLongestWait);
        }
        if (framesWritten - lastRefreshMark >= kHeaderRefreshFrames) {
            if (!_wavWriter.refreshHeader()) {
                hasFailed = true;
                break;
            }
            lastRefreshMark = framesWritten;
        }
    }

    // What is left in the ring goes to the file.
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
        _reportWriteFailure(recordingNumber);
    }
}

void Recorder::_reportWriteFailure(std::uint64_t recordingNumber)
{
    // Published before the event, so the drain that delivers the event sees it.
    _failedRecordingNumber.store(recordingNumber);
    RecorderEventRecord record;
    record.kind = RecorderEventKind::error;
    const QString reason = _wavWriter.errorText();
    record.message = "Recording write failed: " +
                     (reason.isEmpty() ? std::string("input/output error") : reason.toStdString());
    _report(std::move(record));
}

void Recorder::stopAfterWriteFailure()
{
    if (_failedRecordingNumber.load() == _recordingNumber) {
        _stop(false);
    }
}

std::optional<FileIdentity> Recorder::writingFile() const
{
    return _writingFile;
}

void Recorder::reportFilesChanged()
{
    _report(filesChangedRecord());
}

}  // namespace vlm
