#pragma once

#include "models/effects_state.h"
#include "platform/audio_transport_bridge.h"
#include "platform/completion_gate.h"
#include "platform/preferences.h"
#include "util/debouncer.h"
#include "util/provider_container.h"
#include "util/state_notifier.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace vlm::app {

// The EQ, reverb and delay of the host's main player: sends every change to the host, saves
// the values 300 ms after the last change, and sends the saved values when it is created.
// Everything runs on the UI thread.
class EffectsViewModel : public StateNotifier<EffectsState> {
    Q_OBJECT
public:
    inline static const QString kStateKey = QStringLiteral("effects_state_json");
    inline static const QString kUnreadableSuffix = QStringLiteral(".unreadable");

    // Reads the saved values at once and starts sending them without waiting.
    EffectsViewModel(AudioTransportBridge& bridge, Preferences& preferences, QObject* parent = nullptr);
    ~EffectsViewModel() override;

    static void provide(ProviderContainer& providers, AudioTransportBridge& bridge);

    void setBass(double value);
    void setMid(double value);
    void setTreble(double value);
    void setReverb(double value);
    void setDelayTime(double milliseconds);
    void setDelayFeedback(double value);
    void setDelayMix(double value);
    // All seven to zero, sent in order and awaited, then saved at once. Does nothing while
    // a reset runs.
    QCoro::Task<void> resetAll();

    // Completes when the saved values have been sent (or there were none to send).
    QCoro::Task<void> waitUntilLoaded();

    // Writes a pending save at once.
    void dispose();
    // Writes pending debounced saves now.
    void flushSaves();

private:
    using Field = double EffectsState::*;
    using Sender = QCoro::Task<CallOutcome> (AudioTransportBridge::*)(double);

    void _set(Field field, Sender send, double value);
    QCoro::Task<bool> _sendAll();
    QCoro::Task<void> _sendSaved(std::shared_ptr<CompletionGate> loaded);
    void _schedulePersist();
    void _flushPersist();

    AudioTransportBridge& _bridge;
    Preferences& _preferences;
    Debouncer _persistTimer;
    std::shared_ptr<CompletionGate> _loaded;
    bool _isResetting = false;
    bool _disposed = false;
};

}  // namespace vlm::app
