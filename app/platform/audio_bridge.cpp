#include "platform/audio_bridge.h"

#include "platform/call_arguments.h"
#include "platform/desktop_platform.h"
#include "platform/host_event_stream.h"
#include "platform/host_messenger.h"

#include <algorithm>
#include <cmath>

namespace vlm::app {

using engine::EncodableMap;
using engine::EncodableValue;

AudioBridge::AudioBridge(engine::BinaryMessenger* messenger, bool nativeStackReady)
    : _nativeStackReady(nativeStackReady),
      _messenger(messenger),
      _client(messenger, kMethodChannel),
      _micPreviewChain(std::make_shared<CompletionGate>())
{
    _micPreviewChain->complete();
}

AudioBridge& AudioBridge::instance()
{
    static AudioBridge bridge(hostMessenger(), DesktopPlatform::nativeAudioStackReady());
    return bridge;
}

EventStream<AudioEvent>& AudioBridge::events()
{
    if (!_events)
        _events = makeHostEventStream<AudioEvent>(_messenger, _nativeStackReady, kEventChannel);
    return *_events;
}

AudioFallback& AudioBridge::fallback()
{
    if (!_fallback)
        _fallback = std::make_unique<AudioFallback>(events());
    return *_fallback;
}

QCoro::Task<CallOutcome> AudioBridge::_invokeVoid(std::string method, std::optional<EncodableMap> arguments)
{
    if (!_nativeStackReady)
        co_return CallOutcome{};
    co_return co_await _client.invoke(std::move(method), std::move(arguments));
}

QCoro::Task<bool> AudioBridge::loadTrack(QString filePath, QString title, QString artist)
{
    if (!_nativeStackReady)
        co_return fallback().loadTrack(filePath);
    EncodableMap arguments{{"filePath", encodeText(filePath)}, {"title", encodeText(title)}, {"artist", encodeText(artist)}};
    auto outcome = co_await _client.invoke("loadTrack", std::move(arguments));
    const auto* loaded = outcome.value.get<bool>();
    co_return loaded && *loaded;
}

QCoro::Task<CallOutcome> AudioBridge::play()
{
    if (!_nativeStackReady)
        fallback().play();
    return _invokeVoid("play");
}

QCoro::Task<CallOutcome> AudioBridge::pause()
{
    if (!_nativeStackReady)
        fallback().pause();
    return _invokeVoid("pause");
}

QCoro::Task<CallOutcome> AudioBridge::stop()
{
    if (!_nativeStackReady)
        fallback().stop();
    return _invokeVoid("stop");
}

QCoro::Task<CallOutcome> AudioBridge::seek(double positionSeconds)
{
    if (!_nativeStackReady)
        fallback().seek(positionSeconds);
    return _invokeVoid("seek", EncodableMap{{"position", positionSeconds}});
}

QCoro::Task<CallOutcome> AudioBridge::deckLoad(QString deck, QString filePath)
{
    return _invokeVoid("deckLoad", EncodableMap{{"deck", encodeText(deck)}, {"filePath", encodeText(filePath)}});
}

QCoro::Task<CallOutcome> AudioBridge::deckPlay(QString deck)
{
    return _invokeVoid("deckPlay", EncodableMap{{"deck", encodeText(deck)}});
}

QCoro::Task<CallOutcome> AudioBridge::deckPause(QString deck)
{
    return _invokeVoid("deckPause", EncodableMap{{"deck", encodeText(deck)}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSeek(QString deck, double positionSeconds)
{
    return _invokeVoid("deckSeek", EncodableMap{{"deck", encodeText(deck)}, {"position", positionSeconds}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSetSpeed(QString deck, double speed)
{
    return _invokeVoid("deckSetSpeed", EncodableMap{{"deck", encodeText(deck)}, {"speed", speed}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSetPitch(QString deck, double semitones)
{
    return _invokeVoid("deckSetPitch", EncodableMap{{"deck", encodeText(deck)}, {"pitch", semitones}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSetFilter(QString deck, double value)
{
    return _invokeVoid("deckSetFilter", EncodableMap{{"deck", encodeText(deck)}, {"value", value}});
}

QCoro::Task<CallOutcome> AudioBridge::deckCrossfade(double position)
{
    return _invokeVoid("deckCrossfade", EncodableMap{{"position", position}});
}

QCoro::Task<DeckPlayback> AudioBridge::deckGetState(QString deck)
{
    if (!_nativeStackReady)
        co_return DeckPlayback{};
    EncodableMap arguments{{"deck", encodeText(deck)}};
    auto outcome = co_await _client.invoke("deckGetState", std::move(arguments));
    if (!outcome.succeeded() || outcome.value.isNull())
        co_return DeckPlayback{};
    auto map = PayloadMap::fromPayload(outcome.value);
    if (!map.value) {
        _client.reportBadReply("deckGetState", map.error->message);
        co_return DeckPlayback{};
    }
    DeckPlayback playback{map.value->number("position").value_or(0.0), map.value->number("duration").value_or(0.0)};
    if (map.value->failed()) {
        _client.reportBadReply("deckGetState", map.value->error()->message);
        co_return DeckPlayback{};
    }
    co_return playback;
}

QCoro::Task<CallOutcome> AudioBridge::padLoad(int index, QString filePath)
{
    if (!_nativeStackReady)
        fallback().padLoad(index, filePath);
    return _invokeVoid("padLoad", EncodableMap{{"index", std::int32_t{index}}, {"filePath", encodeText(filePath)}});
}

QCoro::Task<CallOutcome> AudioBridge::padTrigger(int index)
{
    if (!_nativeStackReady)
        fallback().padTrigger(index);
    return _invokeVoid("padTrigger", EncodableMap{{"index", std::int32_t{index}}});
}

QCoro::Task<CallOutcome> AudioBridge::padStop(int index)
{
    if (!_nativeStackReady)
        fallback().padStop(index);
    return _invokeVoid("padStop", EncodableMap{{"index", std::int32_t{index}}});
}

QCoro::Task<CallOutcome> AudioBridge::padSetVolume(int index, double volume)
{
    return _invokeVoid("padSetVolume", EncodableMap{{"index", std::int32_t{index}}, {"volume", volume}});
}

QCoro::Task<CallOutcome> AudioBridge::padSetLooping(int index, bool looping)
{
    return _invokeVoid("padSetLooping", EncodableMap{{"index", std::int32_t{index}}, {"looping", looping}});
}

QCoro::Task<CallOutcome> AudioBridge::setEqBass(double value)
{
    return _invokeVoid("setEqBass", EncodableMap{{"value", value}});
}

QCoro::Task<CallOutcome> AudioBridge::setEqMid(double value)
{
    return _invokeVoid("setEqMid", EncodableMap{{"value", value}});
}

QCoro::Task<CallOutcome> AudioBridge::setEqTreble(double value)
{
    return _invokeVoid("setEqTreble", EncodableMap{{"value", value}});
}

QCoro::Task<CallOutcome> AudioBridge::setReverbMix(double value)
{
    return _invokeVoid("setReverbMix", EncodableMap{{"value", value}});
}

QCoro::Task<CallOutcome> AudioBridge::setDelayTime(double milliseconds)
{
    return _invokeVoid("setDelayTime", EncodableMap{{"value", milliseconds}});
}

QCoro::Task<CallOutcome> AudioBridge::setDelayFeedback(double value)
{
    return _invokeVoid("setDelayFeedback", EncodableMap{{"value", value}});
}

QCoro::Task<CallOutcome> AudioBridge::setDelayMix(double value)
{
    return _invokeVoid("setDelayMix", EncodableMap{{"value", value}});
}

QCoro::Task<bool> AudioBridge::startMicPreview()
{
    ++_micPreviewRefs;
    co_await _reconcileMicPreview();
    co_return _micPreviewActive || _micPreviewSuspended;
}

QCoro::Task<void> AudioBridge::stopMicPreview()
{
    if (_micPreviewRefs == 0)
        co_return;
    --_micPreviewRefs;
    if (_micPreviewRefs == 0 && _micPreviewSuspended) {
        _micPreviewSuspended = false;
        if (!_nativeStackReady)
            fallback().emitMicLevel(0.0);
    }
    co_await _reconcileMicPreview();
}

QCoro::Task<void> AudioBridge::suspendMicPreviewForExclusiveInput()
{
    if (_micPreviewRefs == 0 || _micPreviewSuspended)
        co_return;
    _micPreviewSuspended = true;
    co_await _reconcileMicPreview();
}

QCoro::Task<bool> AudioBridge::resumeMicPreviewAfterExclusiveInput()
{
    if (!_micPreviewSuspended)
        co_return _micPreviewRefs > 0;
    _micPreviewSuspended = false;
    if (_micPreviewRefs == 0)
        co_return false;
    co_await _reconcileMicPreview();
    co_return _micPreviewActive;
}

// Each step waits for every earlier one, finished or failed, so the host never sees a
// start and a stop out of order; the wanted state is read when the step runs.
QCoro::Task<void> AudioBridge::_reconcileMicPreview()
{
    auto previous = _micPreviewChain;
    auto own = std::make_shared<CompletionGate>();
    _micPreviewChain = own;
    co_await previous->wait();
    co_await applyWantedMicPreview();
    own->complete();
}

QCoro::Task<void> AudioBridge::applyWantedMicPreview()
{
    const bool wanted = _micPreviewRefs > 0 && !_micPreviewSuspended;
    if (wanted == _micPreviewActive)
        co_return;
    if (!_nativeStackReady) {
        if (wanted) {
            _micPreviewActive = fallback().startMicMonitor();
        } else {
            fallback().stopMicMonitor();
            _micPreviewActive = false;
        }
        co_return;
    }
    if (wanted) {
        auto outcome = co_await _client.invoke("micPreviewStart");
        const auto* started = outcome.value.get<bool>();
        _micPreviewActive = started && *started;
    } else {
        co_await _client.invoke("micPreviewStop");
        _micPreviewActive = false;
    }
}

double AudioBridge::_dbfsToUnit(double dbfs)
{
    if (!std::isfinite(dbfs))
        return 0.0;
    return std::clamp((dbfs + 60.0) / 60.0, 0.0, 1.0);
}

}  // namespace vlm::app
