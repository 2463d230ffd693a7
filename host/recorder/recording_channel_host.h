#pragma once

#include "recorder/recorder.h"
#include "recorder/recorder_event_record.h"
#include "serving/channel_pair_host.h"
#include "serving/drain_signal.h"
#include "serving/host_event_queue.h"
#include "serving/method_table.h"

#include <QObject>

namespace vlm {

class ProgramAudio;

// Serves the recording channel pair for the recorder it owns, and sends the recorder's
// reports as events.
class RecordingChannelHost {
public:
    // The audio and the signal are borrowed and must outlive the host; the signal's drain
    // must call drainEvents.
    RecordingChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget, ProgramAudio& audio,
                         DrainSignal& renderReports);
    // Ends a running recording as "stop" does, then stops serving the channels.
    ~RecordingChannelHost();

    RecordingChannelHost(const RecordingChannelHost&) = delete;
    RecordingChannelHost& operator=(const RecordingChannelHost&) = delete;

    Recorder& recorder() { return _recorder; }

    // UI thread: sends the queued events, then the meter's. A write failure among them stops
    // the recording it came from.
    void drainEvents();

private:
    MethodTable _makeMethodTable();

    HostEventQueue<RecorderEventRecord> _events;
    Recorder _recorder;
    MethodTable _methods;
    ChannelPairHost _channels;
};

}  // namespace vlm
