#pragma once

#include "broadcast/broadcast_event_record.h"
#include "broadcast/session/broadcaster.h"
#include "broadcast/video/program_video.h"
#include "channels/any_thread_messenger.h"
#include "serving/channel_pair_host.h"
#include "serving/host_event_queue.h"
#include "serving/method_table.h"

#include <QObject>

#include <cstdint>

namespace vlm {

class ProgramAudio;

// Serves the broadcast channel pair: the sessions of the broadcaster it owns, the program
// video, the broadcast sound settings of the mixer, and the sessions' reports as events.
class BroadcastChannelHost {
public:
    // The audio is borrowed and must outlive the host.
    BroadcastChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget, ProgramAudio& audio);
    ~BroadcastChannelHost();

    BroadcastChannelHost(const BroadcastChannelHost&) = delete;
    BroadcastChannelHost& operator=(const BroadcastChannelHost&) = delete;

    void drainEvents();

    // How many screen captures were tried so far; none while capture, program video or every
    // session is missing.
    std::uint64_t screenCapturesTried() const { return _programVideo.screenCapturesTried(); }

private:
    MethodTable _makeMethodTable();

    // Null when the messenger takes messages on the UI thread only.
    engine::AnyThreadMessenger* _anyThreadMessenger = nullptr;
    ProgramAudio& _audio;
    HostEventQueue<BroadcastEventRecord> _queue;
    Broadcaster _broadcaster;
    ProgramVideo _programVideo;
    MethodTable _methods;
    ChannelPairHost _channels;
};

}  // namespace vlm
