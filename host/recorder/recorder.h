#pragma once

#include "audio/engine/program_audio_hold.h"
#include "audio/pcm_ring.h"
#include "recorder_event_record.h"
#include "recording_deletion.h"
#include "recording_meter.h"
#include "wav_writer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vlm {

// Records the program bus into a WAV file in the recordings folder. While a recording runs
// it holds a PCM tap and a microphone user; the tap fills a ring and measures the recording
// on the render thread, and the writer thread empties the ring into the file.
class Recorder {
public:
    // Called on the UI thread or the writer thread.
    using Report = std::function<void(RecorderEventRecord record)>;

    // The audio and the signal are borrowed and must outlive the recorder. The signal's
    // drain takes the meter's reports (takeMeterReports).
    Recorder(ProgramAudio& audio, DrainSignal& renderReports, Report report);
    // Ends a running recording as "stop" does.
    ~Recorder();

    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // UI thread. True when a recording runs afterwards.
    bool start();
    // UI thread. Returns once the file is finalised; does nothing while idle.
    void stop();

    // UI thread, once the error a write failure reported has been delivered: stops the
    // recording that failed, and only that one, without its meter's last reports.
    void stopAfterWriteFailure();
    // UI thread: the folder's files changed (a deletion).
    void reportFilesChanged();
    // UI thread: the file the running recording writes; none while idle.
    std::optional<FileIdentity> writingFile() const;
    // UI thread: the elapsed and level reports the render thread made since the last take.
    std::vector<RecorderEventRecord> takeMeterReports() { return _meter.take(); }

private:
    void _stop(bool reportsMeter);
    void _writerLoop(std::uint64_t recordingNumber);
    void _reportWriteFailure(std::uint64_t recordingNumber);

    Report _report;
    std::atomic<bool> _recording{false};
    std::thread _writer;
    std::unique_ptr<PcmRing> _ring;
    WavWriter _wavWriter;
    ProgramAudioHold _hold;
    RecordingMeter _meter;
    // Counts starts, so that a failure reported late never stops a later recording.
    std::uint64_t _recordingNumber = 0;
    std::optional<FileIdentity> _writingFile;
    std::atomic<std::uint64_t> _failedRecordingNumber{0};
};

}  // namespace vlm
