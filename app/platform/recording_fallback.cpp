/*
 * Records without an audio device. start creates a new WAV file in the recordings folder that
 * holds only a header and never replaces an existing file, then publishes the state and a zero
 * elapsed time on the shared event stream; a one-second timer then publishes the seconds since the
 * start. stop clears that state and publishes the stopped state, a zero level and a files-changed
 * event. Whether a recording runs is held only by the start time, and the writing path lets
 * deleteFile refuse the file in progress.
 */
#include "platform/recording_fallback.h"

#include "platform/recording_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>

namespace vlm::app {

namespace {

// The 44-byte header of an empty PCM WAV file.
QByteArray emptyWavHeader(quint32 sampleRate, quint16 channels)
{
    // Block align is the bytes of one sample frame: mono 16-bit gives 1 * 16 / 8 = 2, so the byte
    // rate at 48000 Hz is 96000.
    constexpr quint16 bitsPerSample = 16;
    const quint16 blockAlign = channels * bitsPerSample / 8;
    QByteArray header;
    const auto put32 = [&header](quint32 value) {
        std::array<char, 4> bytes{};
        qToLittleEndian(value, bytes.data());
        header.append(bytes.data(), 4);
    };
    const auto put16 = [&header](quint16 value) {
        std::array<char, 2> bytes{};
        qToLittleEndian(value, bytes.data());
        header.append(bytes.data(), 2);
    };
    header.append("RIFF");
    // The RIFF size counts the bytes after this field: 44 - 8 = 36 for a header with no samples.
    put32(36);
    header.append("WAVEfmt ");
    // 16 is the size of the PCM fmt chunk; the 1 that follows is the PCM format tag.
    put32(16);
    put16(1);
    put16(channels);
    put32(sampleRate);
    put32(sampleRate * blockAlign);
    put16(blockAlign);
    put16(bitsPerSample);
    header.append("data");
    // The data chunk is empty, so its size field is zero.
    put32(0);
    return header;
}

}  // namespace

RecordingFallback::RecordingFallback(EventStream<RecordingEvent>& events, QString recordingsFolder)
    : _events(events), _recordingsFolder(std::move(recordingsFolder))
{
    _elapsedTimer.setInterval(1000);
    // The timer is the connection's context object, so the slot is dropped with the timer and runs
    // on the timer's thread.
    QObject::connect(&_elapsedTimer, &QTimer::timeout, &_elapsedTimer, [this]() { emitElapsed(); });
}

bool RecordingFallback::start()
{
    // A second start while recording reports success without opening another file.
    if (isRecording())
        return true;
    // An empty folder is refused; mkpath also creates any missing parent folders.
    if (_recordingsFolder.isEmpty() || !QDir().mkpath(_recordingsFolder))
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    QFile file(RecordingFiles::unusedRecordingPath(_recordingsFolder, now));
    // NewOnly: a file that appeared meanwhile is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(emptyWavHeader(48000, 1)) != 44) {
        _elapsedTimer.stop();
        return false;
    }
    // The start time is set only after the whole header was written, so a failed start leaves
    // isRecording false.
    _startTime = now;
    _writingFilePath = QFileInfo(file).absoluteFilePath();
    _events.publish(RecordingEvent(RecordingStateChanged{true, _writingFilePath.toStdString()}));
    _events.publish(RecordingEvent(RecordingElapsed{0}));
    _elapsedTimer.start();
    return true;
}

void RecordingFallback::stop()
{
    _startTime.reset();
    // Clearing the path lets deleteFile remove the finished file straight away.
    _writingFilePath.clear();
    _elapsedTimer.stop();
    _events.publish(RecordingEvent(RecordingStateChanged{false}));
    _events.publish(RecordingEvent(RecordingLevelChanged{0.0, 0.0}));
    _events.publish(RecordingEvent(RecordingFilesChanged{}));
}

bool RecordingFallback::deleteFile(const QString& path)
{
    // The paths are compared by device and inode, so another spelling of the writing file's path
    // is refused too; an empty path skips the check.
    const bool isWriting = !_writingFilePath.isEmpty() && RecordingFiles::isSameFile(path, _writingFilePath);
    const bool isDeleted = !isWriting && RecordingFiles::isRecordingInFolder(path, _recordingsFolder) && QFile::remove(path);
    // Files-changed is published even when nothing was removed.
    _events.publish(RecordingEvent(RecordingFilesChanged{}));
    return isDeleted;
}

void RecordingFallback::emitElapsed()
{
    // Publishes nothing once stop has cleared the start time.
    if (_startTime)
        _events.publish(RecordingEvent(RecordingElapsed{_startTime->secsTo(QDateTime::currentDateTime())}));
}

}  // namespace vlm::app
