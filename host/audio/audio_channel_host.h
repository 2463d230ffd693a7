#pragma once

#include "audio/audio_event_record.h"
#include "audio/background_clip_loader.h"
#include "audio/engine/audio_engine.h"
#include "channels/channel_pair_host.h"
#include "channels/host_event_queue.h"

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
    void handleMethodCall(const engine::MethodCall& call, engine::MethodResult& result);
    bool handlePlayerCall(const std::string& method, const engine::EncodableMap& args, engine::MethodResult& result);
    bool handleDeckCall(const std::string& method, const engine::EncodableMap& args, engine::MethodResult& result);
    bool handlePadCall(const std::string& method, const engine::EncodableMap& args, engine::MethodResult& result);
    bool handleMicrophoneCall(const std::string& method, const engine::EncodableMap& args,
                              engine::MethodResult& result);
    bool handleEffectCall(const std::string& method, const engine::EncodableMap& args, engine::MethodResult& result);
    bool takeMicrophone();
    void releaseMicrophone();
    void installEngineCallbacks();
    // Decodes on a worker, then answers `result` on the UI thread with what `install` gives
    // for the clip (an empty one when the decode failed or a later load of `target` came).
    void loadInBackground(int target, const std::string& path, engine::MethodResult& result,
                          std::function<engine::EncodableValue(std::shared_ptr<const PcmClip>)> install);

    HostEventQueue<AudioEventRecord> _queue;
    std::unique_ptr<AudioEngine> _engine;
    std::unique_ptr<BackgroundClipLoader> _loader;
    // The microphone uses this channel took; it gives back only these, never another
    // owner's (the recorder's or a broadcast session's).
    int _microphoneUses = 0;
    std::unique_ptr<ChannelPairHost> _channels;
};

// The deck a call addresses: 1 (deck B) only for the string "B", otherwise 0 (deck A).
int deckArg(const engine::EncodableMap& args);

// The map sent for a record.
engine::EncodableMap audioEventMap(const AudioEventRecord& record);

}  // namespace vlm
