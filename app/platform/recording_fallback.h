#pragma once

#include "models/recording_event.h"
#include "platform/event_stream.h"

#include <QDateTime>
#include <QString>
#include <QTimer>

#include <optional>

namespace vlm::app {

// What the recording bridge does when the host's audio stack is absent (under the test
// runner): a deterministic recorder without a device. A recording is a valid, silent WAV
// file (mono, 48000 Hz, 16-bit) in the recordings folder; elapsed seconds come from a
// 1-second timer.
class RecordingFallback {
public:
    RecordingFallback(EventStream<RecordingEvent>& events, QString recordingsFolder);

    bool start();
    void stop();
    // True when the file was removed; the file being recorded never is.
    bool deleteFile(const QString& path);

private:
    bool isRecording() const { return _startTime.has_value(); }
    void emitElapsed();

    EventStream<RecordingEvent>& _events;
    QString _recordingsFolder;
    std::optional<QDateTime> _startTime;
    QString _writingFilePath;
    QTimer _elapsedTimer;
};

}  // namespace vlm::app
