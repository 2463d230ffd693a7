#pragma once

#include "audio/audio_event_record.h"
#include "audio/engine/audio_engine.h"
#include "serving/channel_pair_host.h"
#include "serving/host_event_queue.h"
#include "serving/method_table.h"

#include <QObject>

#include <memory>

namespace vlm {

// Serves the audio channel pair for the studio's audio engine, which it borrows and whose
// reports it sends as events.
class AudioChannelHost {
public:
    // The engine must end its device threads before the host goes: its callbacks queue here.
    AudioChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget, AudioEngine& engine);
    ~AudioChannelHost();

    AudioChannelHost(const AudioChannelHost&) = delete;
    AudioChannelHost& operator=(const AudioChannelHost&) = delete;


    // Any thread.
    void queueEvent(AudioEventRecord record);
    // UI thread, on the drain request.
    void drainEvents();

private:
    MethodTable makeMethodTable();
    bool takeMicrophone();
    void releaseMicrophone();
    void installEngineCallbacks();

    HostEventQueue<AudioEventRecord> _queue;
    AudioEngine& _engine;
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
