/*
 * Carries the studio's audio operations to the host as method calls on a ChannelClient, each with
 * an argument map built from protocol keys, and decodes the few answers that carry data. When the
 * native stack is not ready, no call goes out: transport, pad and microphone calls drive an
 * AudioFallback that publishes on the same event stream, and the other calls give neutral results.
 * The event stream and the fallback are created on first use. Microphone preview is a reference
 * count plus a suspension flag. Each change queues a reconcile step behind a chain of completion
 * gates, and that step moves the host or the fallback toward the wanted state.
 */
#include "platform/audio_bridge.h"

#include "protocol/audio_protocol.h"

#include "platform/call_arguments.h"
#include "platform/desktop_platform.h"
#include "platform/host_event_stream.h"
#include "platform/host_payload_decoders.h"
#include "platform/host_messenger.h"

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace audio = protocol::audio;

using engine::EncodableMap;
using engine::EncodableValue;

AudioBridge::AudioBridge(engine::BinaryMessenger* messenger, bool nativeStackReady)
    : _nativeStackReady(nativeStackReady),
      _messenger(messenger),
      _client(messenger, kMethodChannel),
      _micPreviewChain(std::make_shared<CompletionGate>())
{
    // The first gate starts complete, so the first reconcile step has nothing to wait for.
    _micPreviewChain->complete();
}

AudioBridge& AudioBridge::instance()
{
    // A function-local static, built on the first call with the host messenger and the platform's
    // readiness flag, and kept for the life of the process.
    static AudioBridge bridge(hostMessenger(), DesktopPlatform::nativeAudioStackReady());
    return bridge;
}

EventStream<AudioEvent>& AudioBridge::events()
{
    if (!_events)
        _events = makeHostEventStream<AudioEvent>(_messenger, _nativeStackReady, kEventChannel, &decodeAudioEvent);
    return *_events;
}

AudioFallback& AudioBridge::fallback()
{
    // The fallback publishes into events(), so requesting the fallback also creates the event
    // stream.
    if (!_fallback)
        _fallback = std::make_unique<AudioFallback>(events());
    return *_fallback;
}

QCoro::Task<CallOutcome> AudioBridge::_invokeVoid(std::string method, std::optional<EncodableMap> arguments)
{
    // Without the native stack nothing is sent, and the caller gets a default-constructed
    // CallOutcome.
    if (!_nativeStackReady)
        co_return CallOutcome{};
    co_return co_await _client.invoke(std::move(method), std::move(arguments));
}

QCoro::Task<bool> AudioBridge::loadTrack(QString filePath, QString title, QString artist)
{
    // The fallback only checks that the file exists; it does not use the title or the artist.
    if (!_nativeStackReady)
        co_return fallback().loadTrack(filePath);
    EncodableMap arguments{{audio::kFilePath, encodeText(filePath)}, {audio::kTitle, encodeText(title)}, {audio::kArtist, encodeText(artist)}};
    auto outcome = co_await _client.invoke(audio::kLoadTrack, std::move(arguments));
    // Gives true only for a boolean true answer; a failed call, a null answer or an answer of any
    // other type gives false.
    const auto* loaded = outcome.value.get<bool>();
    co_return loaded && *loaded;
}

QCoro::Task<CallOutcome> AudioBridge::play()
{
    // The fallback acts at once, before the task is returned; _invokeVoid then sends nothing and
    // yields an empty outcome.
    if (!_nativeStackReady)
        fallback().play();
    return _invokeVoid(audio::kPlay);
}

QCoro::Task<CallOutcome> AudioBridge::pause()
{
    if (!_nativeStackReady)
        fallback().pause();
    return _invokeVoid(audio::kPause);
}

QCoro::Task<CallOutcome> AudioBridge::stop()
{
    if (!_nativeStackReady)
        fallback().stop();
    return _invokeVoid(audio::kStop);
}

QCoro::Task<CallOutcome> AudioBridge::seek(double positionSeconds)
{
    if (!_nativeStackReady)
        fallback().seek(positionSeconds);
    return _invokeVoid(audio::kSeek, EncodableMap{{audio::kPosition, positionSeconds}});
}

// Deck calls have no fallback, so without the native stack they do nothing except yield the empty
// outcome.
QCoro::Task<CallOutcome> AudioBridge::deckLoad(QString deck, QString filePath)
{
    return _invokeVoid(audio::kDeckLoad, EncodableMap{{audio::kDeck, encodeText(deck)}, {audio::kFilePath, encodeText(filePath)}});
}

QCoro::Task<CallOutcome> AudioBridge::deckPlay(QString deck)
{
    return _invokeVoid(audio::kDeckPlay, EncodableMap{{audio::kDeck, encodeText(deck)}});
}

QCoro::Task<CallOutcome> AudioBridge::deckPause(QString deck)
{
    return _invokeVoid(audio::kDeckPause, EncodableMap{{audio::kDeck, encodeText(deck)}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSeek(QString deck, double positionSeconds)
{
    return _invokeVoid(audio::kDeckSeek, EncodableMap{{audio::kDeck, encodeText(deck)}, {audio::kPosition, positionSeconds}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSetSpeed(QString deck, double speed)
{
    return _invokeVoid(audio::kDeckSetSpeed, EncodableMap{{audio::kDeck, encodeText(deck)}, {audio::kSpeed, speed}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSetPitch(QString deck, double semitones)
{
    return _invokeVoid(audio::kDeckSetPitch, EncodableMap{{audio::kDeck, encodeText(deck)}, {audio::kPitch, semitones}});
}

QCoro::Task<CallOutcome> AudioBridge::deckSetFilter(QString deck, double value)
{
    return _invokeVoid(audio::kDeckSetFilter, EncodableMap{{audio::kDeck, encodeText(deck)}, {audio::kValue, value}});
}

QCoro::Task<CallOutcome> AudioBridge::deckCrossfade(double position)
{
    return _invokeVoid(audio::kDeckCrossfade, EncodableMap{{audio::kPosition, position}});
}

QCoro::Task<DeckPlayback> AudioBridge::deckGetState(QString deck)
{
    // Without the native stack, a deck always reads as a default DeckPlayback.
    if (!_nativeStackReady)
        co_return DeckPlayback{};
    EncodableMap arguments{{audio::kDeck, encodeText(deck)}};
    auto outcome = co_await _client.invoke(audio::kDeckGetState, std::move(arguments));
    // A failed call or a null answer gives a default deck, with no bad-reply report.
    if (!outcome.succeeded() || outcome.value.isNull())
        co_return DeckPlayback{};
    auto map = PayloadMap::fromPayload(outcome.value);
    if (!map.value) {
        _client.reportBadReply(audio::kDeckGetState, map.error->message);
        co_return DeckPlayback{};
    }
    DeckPlayback playback{map.value->number(audio::kPosition).value_or(0.0), map.value->number(audio::kDuration).value_or(0.0)};
    // If the map reports a failure after both reads, the numbers just read are dropped, the reply
    // is reported as bad and a default deck is returned.
    if (map.value->failed()) {
        _client.reportBadReply(audio::kDeckGetState, map.value->error()->message);
        co_return DeckPlayback{};
    }
    co_return playback;
}

QCoro::Task<std::optional<AudioDeviceStatus>> AudioBridge::deviceStatus()
{
    if (!_nativeStackReady)
        co_return std::nullopt;
    auto outcome = co_await _client.invoke(audio::kDeviceStatus, EncodableMap{});
    if (!outcome.succeeded() || outcome.value.isNull())
        co_return std::nullopt;
    auto map = PayloadMap::fromPayload(outcome.value);
    if (!map.value) {
        _client.reportBadReply(audio::kDeviceStatus, map.error->message);
        co_return std::nullopt;
    }
    const auto backend = map.value->text(audio::kOutputBackend);
    const auto hasCapture = map.value->boolean(audio::kHasCaptureDevice);
    // Both fields are required; a missing backend or capture flag is reported, and no status is
    // returned.
    if (map.value->failed() || !backend || !hasCapture) {
        _client.reportBadReply(audio::kDeviceStatus, "deviceStatus answer lacks its fields");
        co_return std::nullopt;
    }
    co_return AudioDeviceStatus{QString::fromStdString(*backend), *hasCapture};
}

QCoro::Task<CallOutcome> AudioBridge::padLoad(int index, QString filePath)
{
    // The fallback's bool becomes the value, with no error, in the form that padHoldsSound reads.
    if (!_nativeStackReady)
        co_return CallOutcome{EncodableValue(fallback().padLoad(index, filePath)), std::nullopt};
    EncodableMap arguments{{audio::kIndex, std::int32_t{index}}, {audio::kFilePath, encodeText(filePath)}};
    auto outcome = co_await _client.invoke(audio::kPadLoad, std::move(arguments));
    // A succeeded answer that is not a bool is reported but still returned, and padHoldsSound then
    // treats it as not loaded.
    if (outcome.succeeded() && !outcome.value.get<bool>())
        _client.reportBadReply(audio::kPadLoad, "the answer is not a bool");
    co_return outcome;
}

QCoro::Task<CallOutcome> AudioBridge::padTrigger(int index)
{
    if (!_nativeStackReady)
        fallback().padTrigger(index);
    return _invokeVoid(audio::kPadTrigger, EncodableMap{{audio::kIndex, std::int32_t{index}}});
}

QCoro::Task<CallOutcome> AudioBridge::padStop(int index)
{
    if (!_nativeStackReady)
        fallback().padStop(index);
    return _invokeVoid(audio::kPadStop, EncodableMap{{audio::kIndex, std::int32_t{index}}});
}

QCoro::Task<CallOutcome> AudioBridge::padSetVolume(int index, double volume)
{
    // Volume and looping have no fallback action, so without the native stack they only yield the
    // empty outcome.
    return _invokeVoid(audio::kPadSetVolume, EncodableMap{{audio::kIndex, std::int32_t{index}}, {audio::kVolume, volume}});
}

QCoro::Task<CallOutcome> AudioBridge::padSetLooping(int index, bool looping)
{
    return _invokeVoid(audio::kPadSetLooping, EncodableMap{{audio::kIndex, std::int32_t{index}}, {audio::kLooping, looping}});
}

QCoro::Task<CallOutcome> AudioBridge::setEqBass(double value)
{
    return _invokeVoid(audio::kSetEqBass, EncodableMap{{audio::kValue, value}});
}

QCoro::Task<CallOutcome> AudioBridge::setEqMid(double value)
{
    return _invokeVoid(audio::kSetEqMid, EncodableMap{{audio::kValue, value}});
}

QCoro::Task<CallOutcome> AudioBridge::setEqTreble(double value)
{
    return _invokeVoid(audio::kSetEqTreble, EncodableMap{{audio::kValue, value}});
}

QCoro::Task<CallOutcome> AudioBridge::setReverbMix(double value)
{
    return _invokeVoid(audio::kSetReverbMix, EncodableMap{{audio::kValue, value}});
}

QCoro::Task<CallOutcome> AudioBridge::setDelayTime(double milliseconds)
{
    return _invokeVoid(audio::kSetDelayTime, EncodableMap{{audio::kValue, milliseconds}});
}

QCoro::Task<CallOutcome> AudioBridge::setDelayFeedback(double value)
{
    return _invokeVoid(audio::kSetDelayFeedback, EncodableMap{{audio::kValue, value}});
}

QCoro::Task<CallOutcome> AudioBridge::setDelayMix(double value)
{
    return _invokeVoid(audio::kSetDelayMix, EncodableMap{{audio::kValue, value}});
}

QCoro::Task<bool> AudioBridge::startMicPreview()
{
    // The count rises before reconciling. The result is true when the preview runs, or when only a
    // suspension holds it off, so a suspended preview still counts as granted.
    ++_micPreviewRefs;
    co_await _reconcileMicPreview();
    co_return _micPreviewActive || _micPreviewSuspended;
}

QCoro::Task<void> AudioBridge::stopMicPreview()
{
    // A stop without a matching start is ignored, so the count never goes below zero.
    if (_micPreviewRefs == 0)
        co_return;
    --_micPreviewRefs;
    // When the last reference leaves, any suspension is cleared, so a later resume has nothing to
    // resume. The fallback also publishes a 0 level here, because the reconcile that follows may
    // find no state change to act on.
    if (_micPreviewRefs == 0 && _micPreviewSuspended) {
        _micPreviewSuspended = false;
        if (!_nativeStackReady)
            fallback().emitMicLevel(0.0);
    }
    co_await _reconcileMicPreview();
}

QCoro::Task<void> AudioBridge::suspendMicPreviewForExclusiveInput()
{
    // There is nothing to suspend without a reference, and a second suspension does nothing.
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
    // The suspension ends, but with no reference left the preview stays off.
    if (_micPreviewRefs == 0)
        co_return false;
    co_await _reconcileMicPreview();
    // True only if the host or the fallback actually started the preview.
    co_return _micPreviewActive;
}

// Each step waits for every earlier one, finished or failed, so the host never sees a
// start and a stop out of order; the wanted state is read when the step runs.
QCoro::Task<void> AudioBridge::_reconcileMicPreview()
{
    // The chain is swapped before awaiting, so a call made while this step waits queues behind
    // this step rather than behind the older one.
    auto previous = _micPreviewChain;
    auto own = std::make_shared<CompletionGate>();
    _micPreviewChain = own;
    co_await previous->wait();
    co_await applyWantedMicPreview();
    own->complete();
}

QCoro::Task<void> AudioBridge::applyWantedMicPreview()
{
    // Wanted means at least one reference and no suspension. When that already matches the
    // recorded state nothing is sent, so repeated steps change nothing.
    const bool wanted = _micPreviewRefs > 0 && !_micPreviewSuspended;
    if (wanted == _micPreviewActive)
        co_return;
    if (!_nativeStackReady) {
        if (wanted) {
            // The fallback monitor always starts, so active becomes true here.
            _micPreviewActive = fallback().startMicMonitor();
        } else {
            fallback().stopMicMonitor();
            _micPreviewActive = false;
        }
        co_return;
    }
    if (wanted) {
        auto outcome = co_await _client.invoke(audio::kMicPreviewStart);
        const auto* started = outcome.value.get<bool>();
        // The preview counts as active only on a boolean true answer; a failed call or any other
        // answer leaves it off.
        _micPreviewActive = started && *started;
    } else {
        co_await _client.invoke(audio::kMicPreviewStop);
        _micPreviewActive = false;
    }
}

double AudioBridge::dbfsToUnit(double dbfs)
{
    if (!std::isfinite(dbfs))
        return 0.0;
    // Maps -60..0 dBFS linearly onto 0..1, so -30 gives 0.5, -72 clamps to 0 and +3 clamps to 1;
    // NaN and both infinities read as 0.
    return std::clamp((dbfs + 60.0) / 60.0, 0.0, 1.0);
}

}  // namespace vlm::app
