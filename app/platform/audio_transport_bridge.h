#pragma once

#include "models/audio_event.h"
#include "platform/channel_client.h"
#include "platform/event_stream.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace vlm::app {

// The studio's audio operations and the audio event stream, as view models and screens
// use them. A failed call never throws: operations with a result give their neutral value
// (false, a stopped deck), the others report it in their CallOutcome, and every failure is
// logged and published on callFailures().
class AudioTransportBridge {
public:
    virtual ~AudioTransportBridge() = default;

    virtual EventStream<AudioEvent>& events() = 0;
    virtual EventStream<ChannelFailure>& callFailures() = 0;

    virtual QCoro::Task<bool> loadTrack(QString filePath, QString title, QString artist) = 0;
    virtual QCoro::Task<CallOutcome> play() = 0;
    virtual QCoro::Task<CallOutcome> pause() = 0;
    virtual QCoro::Task<CallOutcome> stop() = 0;
    virtual QCoro::Task<CallOutcome> seek(double positionSeconds) = 0;

    virtual QCoro::Task<CallOutcome> deckLoad(QString deck, QString filePath) = 0;
    virtual QCoro::Task<CallOutcome> deckPlay(QString deck) = 0;
    virtual QCoro::Task<CallOutcome> deckPause(QString deck) = 0;
    virtual QCoro::Task<CallOutcome> deckSeek(QString deck, double positionSeconds) = 0;
    virtual QCoro::Task<CallOutcome> deckSetSpeed(QString deck, double speed) = 0;
    virtual QCoro::Task<CallOutcome> deckSetPitch(QString deck, double semitones) = 0;
    virtual QCoro::Task<CallOutcome> deckSetFilter(QString deck, double value) = 0;
    virtual QCoro::Task<CallOutcome> deckCrossfade(double position) = 0;
    virtual QCoro::Task<DeckPlayback> deckGetState(QString deck) = 0;

    // The outcome's value is true when the pad now holds the file's sound; on false the pad
    // keeps the sound it had (see padHoldsSound).
    virtual QCoro::Task<CallOutcome> padLoad(int index, QString filePath) = 0;
    virtual QCoro::Task<CallOutcome> padTrigger(int index) = 0;
    virtual QCoro::Task<CallOutcome> padStop(int index) = 0;
    virtual QCoro::Task<CallOutcome> padSetVolume(int index, double volume) = 0;
    virtual QCoro::Task<CallOutcome> padSetLooping(int index, bool looping) = 0;

    virtual QCoro::Task<CallOutcome> setEqBass(double value) = 0;
    virtual QCoro::Task<CallOutcome> setEqMid(double value) = 0;
    virtual QCoro::Task<CallOutcome> setEqTreble(double value) = 0;
    virtual QCoro::Task<CallOutcome> setReverbMix(double value) = 0;
    virtual QCoro::Task<CallOutcome> setDelayTime(double milliseconds) = 0;
    virtual QCoro::Task<CallOutcome> setDelayFeedback(double value) = 0;
    virtual QCoro::Task<CallOutcome> setDelayMix(double value) = 0;

    virtual QCoro::Task<bool> startMicPreview() = 0;
    virtual QCoro::Task<void> stopMicPreview() = 0;
    virtual QCoro::Task<void> suspendMicPreviewForExclusiveInput() = 0;
    virtual QCoro::Task<bool> resumeMicPreviewAfterExclusiveInput() = 0;
};

// Whether a padLoad outcome says the pad now holds the new sound.
inline bool padHoldsSound(const CallOutcome& outcome)
{
    const auto* held = outcome.value.get<bool>();
    return outcome.succeeded() && held && *held;
}

}  // namespace vlm::app
