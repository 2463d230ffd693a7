#pragma once

#include "protocol/channel_names.h"
#include "platform/audio_fallback.h"
#include "platform/audio_transport_bridge.h"
#include "platform/completion_gate.h"

#include <memory>

namespace vlm::engine {
class BinaryMessenger;
}

namespace vlm::app {

struct AudioDeviceStatus {
    QString outputBackend;
    bool hasCaptureDevice = false;
};

// The application's end of the audio channel pair, and the counted microphone preview:
// the host's preview is on exactly while some caller holds a reference and no exclusive
// input has suspended it. Without the native stack it runs AudioFallback and sends nothing.
class AudioBridge final : public AudioTransportBridge {
public:
    inline static const std::string kMethodChannel = protocol::kAudioMethods;
    inline static const std::string kEventChannel = protocol::kAudioEvents;

    // Calls in flight resume into the bridge, so it must outlive them (instance() lives
    // for the whole process).
    AudioBridge(engine::BinaryMessenger* messenger, bool nativeStackReady);

    static AudioBridge& instance();

    EventStream<AudioEvent>& events() override;
    EventStream<ChannelFailure>& callFailures() override { return _client.failures(); }

    QCoro::Task<bool> loadTrack(QString filePath, QString title, QString artist) override;
    QCoro::Task<CallOutcome> play() override;
    QCoro::Task<CallOutcome> pause() override;
    QCoro::Task<CallOutcome> stop() override;
    QCoro::Task<CallOutcome> seek(double positionSeconds) override;

    QCoro::Task<CallOutcome> deckLoad(QString deck, QString filePath) override;
    QCoro::Task<CallOutcome> deckPlay(QString deck) override;
    QCoro::Task<CallOutcome> deckPause(QString deck) override;
    QCoro::Task<CallOutcome> deckSeek(QString deck, double positionSeconds) override;
    QCoro::Task<CallOutcome> deckSetSpeed(QString deck, double speed) override;
    QCoro::Task<CallOutcome> deckSetPitch(QString deck, double semitones) override;
    QCoro::Task<CallOutcome> deckSetFilter(QString deck, double value) override;
    QCoro::Task<CallOutcome> deckCrossfade(double position) override;
    QCoro::Task<DeckPlayback> deckGetState(QString deck) override;

    QCoro::Task<CallOutcome> padLoad(int index, QString filePath) override;
    QCoro::Task<CallOutcome> padTrigger(int index) override;
    QCoro::Task<CallOutcome> padStop(int index) override;
    QCoro::Task<CallOutcome> padSetVolume(int index, double volume) override;
    QCoro::Task<CallOutcome> padSetLooping(int index, bool looping) override;

    QCoro::Task<CallOutcome> setEqBass(double value) override;
    QCoro::Task<CallOutcome> setEqMid(double value) override;
    QCoro::Task<CallOutcome> setEqTreble(double value) override;
    QCoro::Task<CallOutcome> setReverbMix(double value) override;
    QCoro::Task<CallOutcome> setDelayTime(double milliseconds) override;
    QCoro::Task<CallOutcome> setDelayFeedback(double value) override;
    QCoro::Task<CallOutcome> setDelayMix(double value) override;

    QCoro::Task<bool> startMicPreview() override;
    QCoro::Task<void> stopMicPreview() override;
    QCoro::Task<void> suspendMicPreviewForExclusiveInput() override;
    QCoro::Task<bool> resumeMicPreviewAfterExclusiveInput() override;

    // The host's output backend ("pulse", "null" or "none") and whether a capture device
    // exists; nothing without the native stack or when the host gives no usable answer.
    QCoro::Task<std::optional<AudioDeviceStatus>> deviceStatus();

    // A level in dBFS on the meter's 0..1 scale (-60 dBFS and below is 0).
    static double dbfsToUnit(double dbfs);

    bool isMicPreviewActive() const { return _micPreviewActive; }
    bool isMicPreviewSuspended() const { return _micPreviewSuspended; }
    int micPreviewReferences() const { return _micPreviewRefs; }

private:
    QCoro::Task<CallOutcome> _invokeVoid(std::string method, std::optional<engine::EncodableMap> arguments = {});
    QCoro::Task<void> _reconcileMicPreview();
    QCoro::Task<void> applyWantedMicPreview();
    AudioFallback& fallback();

    bool _nativeStackReady = false;
    engine::BinaryMessenger* _messenger = nullptr;
    ChannelClient _client;
    std::unique_ptr<EventStream<AudioEvent>> _events;
    std::unique_ptr<AudioFallback> _fallback;

    int _micPreviewRefs = 0;
    bool _micPreviewSuspended = false;
    bool _micPreviewActive = false;
    std::shared_ptr<CompletionGate> _micPreviewChain;
};

}  // namespace vlm::app
