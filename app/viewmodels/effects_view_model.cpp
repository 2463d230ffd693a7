/*
 * Holds the seven effect values, mirrors them to the host and saves them as JSON under one
 * preferences key. The constructor loads the saved values and starts _sendAll, which opens the
 * completion gate when it ends. Each setter goes through _set: the value goes into state, the host
 * call is launched without waiting, and a debounced save is scheduled. resetAll raises
 * _isResetting so setters are ignored while it zeroes, sends in order and saves at once. After
 * dispose, setters and further sends do nothing.
 */
#include "viewmodels/effects_view_model.h"

#include "util/launch_task.h"

#include <QPointer>

#include <utility>

namespace vlm::app {

EffectsViewModel::EffectsViewModel(AudioTransportBridge& bridge, Preferences& preferences, QObject* parent)
    : StateNotifier<EffectsState>(EffectsState{}, parent),
      _bridge(bridge),
      _preferences(preferences),
      _loaded(std::make_shared<CompletionGate>())
{
    // With nothing saved, the gate opens at once so waitUntilLoaded callers do not hang.
    if (!_preferences.contains(kStateKey)) {
        _loaded->complete();
        return;
    }
    const QString raw = _preferences.getString(kStateKey);
    Decoded<EffectsState> saved = EffectsState::fromJson(raw);
    // An unreadable value leaves the defaults in state and sends nothing to the host.
    if (!saved.value) {
        // Kept aside before a later save replaces it.
        _preferences.setString(kStateKey + kUnreadableSuffix, raw);
        _loaded->complete();
        return;
    }
    setState(*saved.value);
    // The task keeps its own copy of the gate, so it can still complete it if the view model is
    // destroyed mid-send.
    launch(_sendSaved(_loaded));
}

EffectsViewModel::~EffectsViewModel() = default;

void EffectsViewModel::provide(ProviderContainer& providers, AudioTransportBridge& bridge)
{
    providers.provide<EffectsViewModel>([&bridge](ProviderContainer& container) {
        return std::make_unique<EffectsViewModel>(bridge, container.read<Preferences>());
    });
}

QCoro::Task<void> EffectsViewModel::_sendSaved(std::shared_ptr<CompletionGate> loaded)
{
    co_await _sendAll();
    loaded->complete();
}

// Each value is read from the state when it is sent, so a change made while the sequence
// runs is what the host ends with.
QCoro::Task<bool> EffectsViewModel::_sendAll()
{
    // Checked before each send, because the view model can be destroyed or disposed while a call
    // is awaited. A failed or abandoned step returns false and leaves the later fields unsent.
    QPointer<EffectsViewModel> self(this);
    const std::pair<Field, Sender> steps[] = {
        {&EffectsState::bass, &AudioTransportBridge::setEqBass},
        {&EffectsState::mid, &AudioTransportBridge::setEqMid},
        {&EffectsState::treble, &AudioTransportBridge::setEqTreble},
        {&EffectsState::reverb, &AudioTransportBridge::setReverbMix},
        {&EffectsState::delayTimeMs, &AudioTransportBridge::setDelayTime},
        {&EffectsState::delayFeedback, &AudioTransportBridge::setDelayFeedback},
        {&EffectsState::delayMix, &AudioTransportBridge::setDelayMix},
    };
    AudioTransportBridge& bridge = _bridge;
    for (const auto& [field, send] : steps) {
        if (!self || self->_disposed)
            co_return false;
        // Member pointers pick the field and the bridge method, so the first step is
        // setEqBass(state().bass).
        const CallOutcome outcome = co_await (bridge.*send)(state().*field);
        if (!outcome.succeeded())
            co_return false;
    }
    co_return true;
}

QCoro::Task<void> EffectsViewModel::waitUntilLoaded()
{
    // Copied so the gate outlives a view model destroyed during the wait.
    auto loaded = _loaded;
    co_await loaded->wait();
}

void EffectsViewModel::_set(Field field, Sender send, double value)
{
    // Ignored during a reset, so a change cannot mix with the reset's zeros while they are sent.
    // Ignored after dispose, too.
    if (_isResetting || _disposed)
        return;
    EffectsState next = state();
    next.*field = value;
    setState(next);
    // Launched, not awaited, and its outcome is not checked. State already holds the value
    // whatever the host answers.
    launch((_bridge.*send)(value));
    _schedulePersist();
}

void EffectsViewModel::setBass(double value)
{
    _set(&EffectsState::bass, &AudioTransportBridge::setEqBass, value);
}

void EffectsViewModel::setMid(double value)
{
    _set(&EffectsState::mid, &AudioTransportBridge::setEqMid, value);
}

void EffectsViewModel::setTreble(double value)
{
    _set(&EffectsState::treble, &AudioTransportBridge::setEqTreble, value);
}

void EffectsViewModel::setReverb(double value)
{
    _set(&EffectsState::reverb, &AudioTransportBridge::setReverbMix, value);
}

void EffectsViewModel::setDelayTime(double milliseconds)
{
    _set(&EffectsState::delayTimeMs, &AudioTransportBridge::setDelayTime, milliseconds);
}

void EffectsViewModel::setDelayFeedback(double value)
{
    _set(&EffectsState::delayFeedback, &AudioTransportBridge::setDelayFeedback, value);
}

void EffectsViewModel::setDelayMix(double value)
{
    _set(&EffectsState::delayMix, &AudioTransportBridge::setDelayMix, value);
}

QCoro::Task<void> EffectsViewModel::resetAll()
{
    if (_isResetting || _disposed)
        co_return;
    QPointer<EffectsViewModel> self(this);
    _isResetting = true;
    setState(EffectsState{});
    co_await _sendAll();
    // Once the view model is gone, nothing more is touched.
    if (!self)
        co_return;
    // Saved at once even when a send failed: the zeros are what the screen shows.
    _flushPersist();
    _isResetting = false;
}

void EffectsViewModel::_schedulePersist()
{
    // The lambda reads state() when the debounce fires, so the save holds the latest values, not
    // those at scheduling time.
    _persistTimer.call([this]() { _preferences.setString(kStateKey, state().toJson()); });
}

void EffectsViewModel::_flushPersist()
{
    // Replaces a pending save and runs it now.
    _schedulePersist();
    _persistTimer.flush();
}

void EffectsViewModel::flushSaves()
{
    _persistTimer.flush();
}

void EffectsViewModel::dispose()
{
    // A second dispose does nothing.
    if (_disposed)
        return;
    _disposed = true;
    _persistTimer.flush();
}

}  // namespace vlm::app
