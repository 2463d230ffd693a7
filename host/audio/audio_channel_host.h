#pragma once

#include "audio/audio_event_record.h"
#include "audio/engine/audio_engine.h"
#include "serving/channel_pair_host.h"
#include "serving/host_event_queue.h"
#include "serving/method_table.h"

#include <QObject>

#include <memory>

namespace vlm {

// Serves the audio channel pair and owns the audio engine, which the recorder and the
// broadcast host borrow.
class AudioChannelHost {
public:
    AudioChannelHost(engine::BinaryMessenger& messenger, QObject* drainTarget);
    // Removes the handlers, then ends the engine's device threads, then drops what is queued.
    ~AudioChannelHost();

    AudioChannelHost(const AudioChannelHost&) = delete;
    AudioChannelHost& operator=(const AudioChannelHost&) = delete;

    AudioEngine& engine() { return *_engine; }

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
    std::unique_ptr<AudioEngine> _engine;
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
