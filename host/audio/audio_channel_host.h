#pragma once

#include "audio/audio_event_record.h"
#include "audio/background_clip_loader.h"
#include "audio/devices/capture_device_probe.h"
#include "audio/engine/audio_engine.h"
#include "serving/channel_pair_host.h"
#include "serving/drain_signal.h"
#include "serving/method_table.h"
#include "serving/realtime_event_ring.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace vlm {

// Serves the audio channel pair for the studio's audio engine, which it borrows and whose
// reports it sends as events.
class AudioChannelHost {
public:
    // The engine must end its device threads before the host goes: its callbacks queue here.
    // The signal wakes the UI thread for the engine's reports; its drain must call drainEvents.
    AudioChannelHost(engine::BinaryMessenger& messenger, AudioEngine& engine, DrainSignal& engineReports);
    ~AudioChannelHost();

    AudioChannelHost(const AudioChannelHost&) = delete;
    AudioChannelHost& operator=(const AudioChannelHost&) = delete;


    // UI thread: sends what the engine reported since the last drain, in order.
    void drainEvents();

private:
    MethodTable _makeMethodTable();
    bool _takeMicrophone();
    void _releaseMicrophone();
    void _answerDeviceStatus(engine::MethodResult& result);
    void _installEngineCallbacks();
    // Decodes on a worker, then answers `result` on the UI thread with what `install` gives
    // for the clip (an empty one when the decode failed or a later load of `target` came).
    void _loadInBackground(int target, const std::string& path, engine::MethodResult& result,
                           std::function<engine::EncodableValue(std::shared_ptr<const PcmClip>)> install);
    // Any thread; never locks or allocates.
    void _push(const RealtimeAudioEvent& event);

    // Room for far more reports than come between two drains; a full ring drops the newest.
    RealtimeEventRing<RealtimeAudioEvent, 1024> _ring;
    // UI thread: the labels of the input-device reports in the ring, oldest first.
    std::deque<std::string> _inputDeviceLabels;
    DrainSignal& _drainSignal;
    AudioEngine& _engine;
    std::unique_ptr<BackgroundClipLoader> _loader;
    std::unique_ptr<CaptureDeviceProbe> _captureProbe;
    // The microphone uses this channel took; it gives back only these, never another
    // owner's (the recorder's or a broadcast session's).
    int _microphoneUses = 0;
    MethodTable _methods;
    std::unique_ptr<ChannelPairHost> _channels;
};

// The deck a call addresses: 1 (deck B) only for the string "B", otherwise 0 (deck A).
int deckArg(const engine::EncodableMap& args);

// The map sent for a record.
engine::EncodableMap audioEventMap(const AudioEventRecord& record);

}  // namespace vlm
