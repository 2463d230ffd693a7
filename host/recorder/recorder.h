#pragma once

#include "audio/pcm_ring.h"
#include "serving/channel_pair_host.h"
#include "serving/host_event_queue.h"
#include "serving/method_table.h"
#include "recorder_event_record.h"
#include "wav_writer.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace vlm {

class AudioEngine;

// Records the engine's program bus into a WAV file in the recordings folder and serves the
// recording channel pair. While a recording runs it holds a PCM tap and a microphone user;
// the tap fills a ring on the render thread and the writer thread empties it into the file.
class Recorder {
public:
    // The engine is borrowed and must outlive the recorder.
    Recorder(engine::BinaryMessenger& messenger, QObject* drainTarget, AudioEngine& engine);
    // Ends a running recording as "stop" does, then stops serving the channels.
    ~Recorder();

    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // UI thread. True when a recording runs afterwards.
    bool start();
    // UI thread. Returns once the file is finalised; does nothing while idle.
    void stop();

    void queueEvent(RecorderEventRecord record);
    // UI thread: sends the queued events. A write failure among them stops the recording
    // it came from.
    void drainEvents();

private:
    MethodTable makeMethodTable();
    void writerLoop(std::uint64_t recordingNumber);
    void reportWriteFailure(std::uint64_t recordingNumber);

    AudioEngine& _engine;
    MethodTable _methods;
    ChannelPairHost _channels;
    HostEventQueue<RecorderEventRecord> _events;
    std::atomic<bool> _recording{false};
    std::thread _writer;
    std::unique_ptr<PcmRing> _ring;
    WavWriter _wavWriter;
    int _tapId = 0;
    // Only a microphone use that the engine granted is given back.
    bool _holdsMicrophone = false;
    std::atomic<std::uint64_t> _framesWritten{0};
    // Counts starts, so that a failure reported late never stops a later recording.
    std::uint64_t _recordingNumber = 0;
    std::atomic<std::uint64_t> _failedRecordingNumber{0};
};

}  // namespace vlm
